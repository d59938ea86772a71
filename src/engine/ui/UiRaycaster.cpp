/*
 * Answers "what is under this point" by building the UI draw list afresh and walking it from the
 * last drawn item to the first. Raycast keeps to the objects of one canvas and RaycastAllCanvases
 * passes a null root to take them all; both append to the caller's vector through RaycastUnder.
 * Layouts are not applied here, so rects are tested as the last layout pass left them.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine {
namespace {

// Hits under root (everything when null), topmost first, appended to results.
// NOTE: the draw order comes from the UI drawing itself, so what is hit is
// always what is seen on top.
void RaycastUnder(const SceneObject* root, Vector2 point, std::vector<RaycastResult>& results) {
    UiRenderSystem* ui = UiRenderSystem::Get();
    if (!ui) return;
    static thread_local std::vector<UiRenderSystem::DrawItem> items;
    ui->CollectDrawOrder(items);
    // Entries before first belong to earlier calls: they don't count as duplicates, and Index
    // restarts at 0 for this call.
    size_t first = results.size();
    for (size_t i = items.size(); i-- > 0;) {
        const UiRenderSystem::DrawItem& item = items[i];
        Graphic* graphic = item.Item;
        SceneObject* object = &graphic->GetSceneObject();
        if (!graphic->RaycastTarget || !item.ScreenRect.Contains(point)) continue;
        if (root && object != root && !object->IsChildOf(root)) continue;
        // One result per element: its topmost graphic.
        bool seen = std::any_of(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                                [&](const RaycastResult& r) { return r.Object == object; });
        // A graphic whose group lets rays through is passed over, and the walk goes on to what
        // lies beneath it.
        if (seen || !UiGroup::IsBlockingRaycasts(object)) continue;
        RaycastResult hit;
        hit.Object = object;
        hit.Graphic = graphic;
        hit.Canvas = item.Owner;
        hit.ScreenPosition = point;
        hit.SortOrder = item.Owner ? item.Owner->SortOrder : 0;
        // DrawIndex is the place in the whole draw list, misses included, while Index counts only
        // this call's hits.
        hit.DrawIndex = static_cast<int>(i);
        hit.Index = static_cast<int>(results.size() - first);
        results.push_back(std::move(hit));
    }
    items.clear();
}

} // namespace

void UiRaycaster::Awake() {
    EventSystem::Get();
}

Canvas* UiRaycaster::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

void UiRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    Canvas* own = GetCanvas();
    if (!own || !IsActiveAndEnabled()) return;
    RaycastUnder(&own->GetSceneObject(), screenPoint, results);
}

void UiRaycaster::RaycastAllCanvases(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    RaycastUnder(nullptr, screenPoint, results);
}

// The smaller ratio wins, so the whole reference layout fits: a 1080 x 2400 screen gives min(1,
// 1.25) = 1.
float UiRaycaster::ReferenceToPixels() {
    Vector2 screen = Canvas::ScreenSize();
    return std::min(screen.x / Canvas::REFERENCE_WIDTH, screen.y / Canvas::REFERENCE_HEIGHT);
}

} // namespace engine
