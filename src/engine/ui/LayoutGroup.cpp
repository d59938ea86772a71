#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

float Align(LayoutAlignment alignment, float start, float room, float extent) {
    switch (alignment) {
    case LayoutAlignment::Center:
        return start + (room - extent) * 0.5f;
    case LayoutAlignment::End:
        return start + room - extent;
    default:
        return start;
    }
}

} // namespace

void LayoutGroup::Apply() {
    auto* own = GetComponent<UiRect>();
    if (!own) return;
    UiFrame frame = own->Frame();
    Rect rect = frame.LocalRect;
    const bool horizontal = IsHorizontal();

    struct Item {
        UiRect* Rect;
        Vector2 Size;
    };
    std::vector<Item> items;
    for (auto& child : GetSceneObject().Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* r = child->GetComponent<UiRect>())
            items.push_back({r, UiRect::ChildFrame(frame, *r).LocalRect.Size()});
    }
    if (items.empty()) return;

    float contentX = rect.x + Padding.Left, contentY = rect.y + Padding.Top;
    float contentW = rect.width - Padding.Left - Padding.Right;
    float contentH = rect.height - Padding.Top - Padding.Bottom;
    float run = Spacing * static_cast<float>(items.size() - 1);
    for (auto& item : items)
        run += horizontal ? item.Size.x : item.Size.y;

    float cursor = horizontal ? Align(MainAlignment, contentX, contentW, run)
                              : Align(MainAlignment, contentY, contentH, run);
    for (auto& item : items) {
        Vector2 min;
        if (horizontal)
            min = {cursor, Align(CrossAlignment, contentY, contentH, item.Size.y)};
        else
            min = {Align(CrossAlignment, contentX, contentW, item.Size.x), cursor};
        cursor += (horizontal ? item.Size.x : item.Size.y) + Spacing;
        UiRect& r = *item.Rect;
        // Anchored at the parent's top-left corner, so the position is relative to it.
        r.AnchorMin = r.AnchorMax = Vector2::zero;
        r.SizeDelta = item.Size;
        r.AnchoredPosition = min + Vector2::Scale(r.Pivot, item.Size) - rect.Min();
    }
}

} // namespace engine
