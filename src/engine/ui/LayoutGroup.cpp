/*
 * Places a group's active children in one run by rewriting their anchors, size and position. Apply
 * first measures each child against the group's current frame, then, with FitTexts, swaps in the
 * texts' preferred lengths and shrinks them to the room left, and last walks a cursor along the
 * run. IsHorizontal picks the axis, so the same steps serve both directions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// An extent larger than the room is not clamped: with room 100 and extent 140, Center returns
// start - 20 and End start - 40.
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
        Text* Fit = nullptr;
    };
    std::vector<Item> items;
    for (auto& child : GetSceneObject().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* r = child->GetComponent<UiRect>();
        if (!r) continue;
        Text* text = FitTexts ? child->GetComponent<Text>() : nullptr;
        items.push_back({r, UiRect::ChildFrame(frame, *r).LocalRect.Size(), text});
    }
    if (items.empty()) return;

    float contentX = rect.x + Padding.Left, contentY = rect.y + Padding.Top;
    float contentW = rect.width - Padding.Left - Padding.Right;
    float contentH = rect.height - Padding.Top - Padding.Bottom;
    auto along = [horizontal](Vector2& size) -> float& { return horizontal ? size.x : size.y; };
    // The list is not empty here, so the unsigned size() - 1 cannot wrap round.
    float run = Spacing * static_cast<float>(items.size() - 1);
    // The part of the run that shrinking texts cannot reduce: the spacing and the children without
    // a fitted text.
    float fixedRun = run;
    for (auto& item : items) {
        run += along(item.Size);
        if (!item.Fit) fixedRun += along(item.Size);
    }
    if (FitTexts) {
        // The texts share what the fixed children leave, each up to its own length.
        const float room = std::max(0.0f, (horizontal ? contentW : contentH) - fixedRun);
        int texts = 0;
        float wanted = 0;
        for (auto& item : items) {
            if (!item.Fit) continue;
            Vector2 preferred = item.Fit->PreferredSize();
            // Without a renderer to measure with, the text keeps its own size.
            if (preferred.x > 0) along(item.Size) = horizontal ? preferred.x : preferred.y;
            wanted += along(item.Size);
            ++texts;
        }
        // Shrinks all texts by one factor, keeping their proportions: with room 200, wanted
        // lengths of 300 and 100 become 150 and 50.
        if (texts > 0 && wanted > room)
            for (auto& item : items)
                if (item.Fit) along(item.Size) *= room / wanted;
        run = fixedRun + std::min(wanted, room);
    }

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
        // The position is that of the pivot, not of the corner: with rect.x 10, min.x 30, width 40
        // and pivot 0.5 it is 30 + 20 - 10 = 40.
        r.AnchoredPosition = min + Vector2::Scale(r.Pivot, item.Size) - rect.Min();
    }
}

} // namespace engine
