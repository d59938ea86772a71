/*
 * Walks the scene tree under each top-level canvas, flattens it into a back-to-front list of draw
 * items and draws that list through the renderer. Draw applies the layouts first, because they
 * settle the positions that Collect then reads, and only then gathers the items. Canvases are held
 * as Ref handles, so one that has died is skipped when the list is read. _lifted is scratch state
 * shared by the recursive Collect calls: a list filled for some depth is emptied when the object
 * at that depth ends.
 */
#include "engine/ui/UiRenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawAbove.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRenderSystem::UiRenderSystem() {
    // NOTE: the render system outlives no engine frame of ours, and systems are
    // destroyed only with the engine, so the layer is never removed.
    if (auto* render = RenderSystem::Get())
        _layerId = render->AddLayer(RenderSystem::LAYER_UI, [this](Renderer& renderer) { Draw(renderer); });
}

UiRenderSystem* UiRenderSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<UiRenderSystem>() : nullptr;
}

void UiRenderSystem::AddCanvas(Canvas* canvas) {
    // Removing first keeps a canvas from being listed twice; adding it again moves it to the end.
    RemoveCanvas(canvas);
    _canvases.emplace_back(canvas);
}

void UiRenderSystem::RemoveCanvas(Canvas* canvas) {
    // Dead handles are swept out here too, whichever canvas is being removed.
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> UiRenderSystem::CanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    for (auto& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // A canvas inside another is drawn as part of it.
        SceneObject* parent = canvas->GetSceneObject().Parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        canvases.push_back(canvas);
    }
    // On equal SortOrder the canvas with the higher EnableSerial comes later, so it is drawn on
    // top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder != b->SortOrder) return a->SortOrder < b->SortOrder;
        return a->EnableSerial() < b->EnableSerial();
    });
    return canvases;
}

void UiRenderSystem::Collect(SceneObject& object, const UiFrame& parent, float parentAlpha, bool isRoot,
                             Canvas* canvas, float canvasScale, std::optional<Rect> clip, size_t depth,
                             std::vector<DrawItem>& out) {
    if (!object.ActiveSelf()) return;
    UiFrame frame = parent;
    // The canvas root uses the frame it was given and its own UiRect is not consulted. An object
    // that is not placed still passes its alpha on, but its RectMask and graphics are ignored.
    bool placed = isRoot;
    if (!isRoot)
        if (auto* rect = object.GetComponent<UiRect>()) {
            frame = UiRect::ChildFrame(parent, *rect);
            placed = true;
        }
    float alpha = parentAlpha;
    // Groups multiply down the tree: 0.5 from above and a group of 0.8 give 0.4. With
    // IgnoreParentGroups the result is 0.8, since all that was gathered so far is dropped.
    for (auto* group : object.GetComponents<UiGroup>())
        if (group->Enabled()) alpha = (group->IgnoreParentGroups ? 1.0f : alpha) * group->Alpha;
    if (placed) {
        Rect screen = frame.ScreenRect();
        // The mask is applied before the object's own graphics are listed, so it clips them as
        // well as the children. Nested masks intersect: a clip spanning x 0 to 100 and a mask
        // spanning 80 to 150 leave x 80, width 20. Without overlap the size is held at 0 rather
        // than going negative.
        if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
            Rect n = screen.Normalized();
            if (clip) {
                const float x0 = std::max(n.x, clip->x), y0 = std::max(n.y, clip->y);
                n = {x0, y0, std::max(0.0f, std::min(n.XMax(), clip->XMax()) - x0),
                     std::max(0.0f, std::min(n.YMax(), clip->YMax()) - y0)};
            }
            clip = n;
        }
        for (auto* graphic : object.GetComponents<Graphic>())
            if (graphic->Enabled()) out.push_back({graphic, canvas, screen, frame.Scale, canvasScale, alpha, clip});
    }
    for (auto& child : object.Children()) {
        std::vector<DrawItem>* into = &out;
        // A child at depth 3 with Up 1 goes to list 2, its parent's; with Up 5 it goes to list 0,
        // the canvas's. Only the order changes: frame, alpha and clip still come from its real
        // parents.
        if (auto* above = child->GetComponent<DrawAbove>(); above && above->Enabled() && above->Up > 0) {
            // The child is at depth + 1; its ancestor Up levels above, at most the canvas.
            const size_t target = depth + 1 - std::min<size_t>(static_cast<size_t>(above->Up), depth + 1);
            while (_lifted.size() <= target) _lifted.emplace_back();
            into = &_lifted[target];
        }
        Collect(*child, frame, alpha, false, canvas, canvasScale, clip, depth + 1, *into);
    }
    // The object's other descendants are already in out, so appending now puts the lifted items
    // over them. Clearing keeps them from being added again by the next object at this depth.
    if (depth < _lifted.size() && !_lifted[depth].empty()) {
        out.insert(out.end(), _lifted[depth].begin(), _lifted[depth].end());
        _lifted[depth].clear();
    }
}

void UiRenderSystem::CollectDrawOrder(std::vector<DrawItem>& out) {
    out.clear();
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        float s = canvas->ScaleFactor();
        UiFrame root;
        root.Origin = canvas->ScreenRect().Position();
        root.Scale = {s, s};
        root.LocalRect = {0.0f, 0.0f, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
        SceneObject& object = canvas->GetSceneObject();
        // Groups above the canvas still count.
        float alpha = object.Parent() ? UiGroup::EffectiveAlpha(object.Parent()) : 1.0f;
        // The walk starts with no clip, so a RectMask above the canvas has no effect on it.
        Collect(object, root, alpha, true, canvas, s, std::nullopt, 0, out);
    }
}

void UiRenderSystem::Layout(SceneObject& object) {
    if (!object.ActiveSelf()) return;
    // Layouts run from the top down, so a nested group is applied after the groups around it.
    for (auto* layout : object.GetComponents<LayoutGroup>())
        if (layout->Enabled()) layout->Apply();
    for (auto& child : object.Children())
        Layout(*child);
}

void UiRenderSystem::ApplyLayouts() {
    for (Canvas* canvas : CanvasesInDrawOrder())
        Layout(canvas->GetSceneObject());
}

void UiRenderSystem::Draw(Renderer& renderer) {
    ApplyLayouts();
    // Kept between frames to reuse its memory; it is emptied after drawing so that no raw Graphic
    // pointers linger.
    static thread_local std::vector<DrawItem> items;
    CollectDrawOrder(items);
    std::optional<Rect> clip;
    for (auto& item : items) {
        // The renderer's clip is touched only when it differs from the previous item's, and is
        // lifted after the last item if one is still set.
        if (item.Clip.has_value() != clip.has_value() || (clip && *clip != *item.Clip)) {
            clip = item.Clip;
            renderer.SetClip(clip);
        }
        UiDrawContext context{renderer, item.ScreenRect, item.PixelScale, item.CanvasScale, item.Alpha};
        item.Item->Draw(context);
    }
    if (clip) renderer.SetClip(std::nullopt);
    items.clear();
}

void UiRenderSystem::OnRender() {
    Engine* engine = Engine::Current();
    auto* render = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    // On drawn frames Draw applies the layouts itself, so this avoids doing it twice.
    if (!render || !render->DrawsThisFrame()) ApplyLayouts();
}

} // namespace engine
