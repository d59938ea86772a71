#include "map/MarkerArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

namespace {
// How far a marker's arrow reaches out of its badge, in reference units.
constexpr float ARROW_ROOM = 45;
} // namespace

MarkerArea::Fit MarkerArea::FitInto(engine::Vector2 point, engine::Rect badge, engine::Rect view,
                                    const std::vector<engine::Rect>& clearOf) {
    Fit fit;
    engine::Vector2 at = point;
    // Inside the view: the badge's box, not only its point. A view too small
    // for the badge centres it.
    auto clamp = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; };
    at.x = clamp(at.x, view.x - badge.x, view.XMax() - badge.XMax());
    at.y = clamp(at.y, view.y - badge.y, view.YMax() - badge.YMax());
    // Lifted over what lies on the map; the bubbles sit along the bottom.
    for (const engine::Rect& area : clearOf) {
        const engine::Rect box{at.x + badge.x, at.y + badge.y, badge.width, badge.height};
        const bool over = std::min(box.XMax(), area.XMax()) > std::max(box.x, area.x) &&
                          std::min(box.YMax(), area.YMax()) > std::max(box.y, area.y);
        if (over) at.y = std::max(view.y - badge.y, area.y - badge.YMax());
    }
    fit.Point = at;
    // The arrow points from the badge's middle to where the marker belongs.
    const engine::Vector2 middle{at.x + badge.x + badge.width * 0.5f, at.y + badge.y + badge.height * 0.5f};
    const engine::Vector2 towards = point - middle;
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    fit.Moved = std::fabs(at.x - point.x) > 1 || std::fabs(at.y - point.y) > 1;
    fit.Towards = length > 0 ? engine::Vector2{towards.x / length, towards.y / length} : engine::Vector2{0, 1};
    return fit;
}

bool MarkerArea::PlaceMarker(engine::UiRect& marker, engine::Vector2 point, engine::Image* arrow) {
    MarkerArea* area = marker.GetSceneObject().GetComponentInParent<MarkerArea>();
    Fit fit{point, false, {0, 1}};
    if (area) {
        // The badge's box around its point, in pixels, as drawn now.
        engine::Canvas* canvas = marker.GetCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        const float w = marker.SizeDelta.x * marker.LocalScale.x * scale, h = marker.SizeDelta.y * marker.LocalScale.y * scale;
        const engine::Rect badge{-marker.Pivot.x * w, -marker.Pivot.y * h, w, h};
        fit = area->Place(point, badge);
        // Moved, it also keeps room for its arrow on every side.
        if (fit.Moved && arrow) {
            const float room = ARROW_ROOM * marker.LocalScale.x * scale;
            fit = area->Place(point, {badge.x - room, badge.y - room, badge.width + 2 * room, badge.height + 2 * room});
            fit.Moved = true;
        }
    }
    marker.SetPosition(fit.Point);
    if (arrow) {
        arrow->SetEnabled(fit.Moved);
        if (fit.Moved) {
            // One of four pictures, by the way that counts most, on the badge's
            // rim just where the line to the place leaves it.
            const engine::Vector2 t = fit.Towards;
            const char* picture = std::fabs(t.x) > std::fabs(t.y) ? (t.x > 0 ? "MarkerArrowRight" : "MarkerArrowLeft")
                                                                   : (t.y > 0 ? "MarkerArrowDown" : "MarkerArrowUp");
            if (arrow->GetSprite().Name() != picture) arrow->SetSprite(engine::Sprite::Load(picture));
            const float reach = marker.SizeDelta.x * 0.5f + 10;
            if (auto* rect = arrow->GetUiRect()) rect->AnchoredPosition = {t.x * reach, t.y * reach};
        }
    }
    return fit.Moved;
}

MarkerArea::Fit MarkerArea::Place(engine::Vector2 point, engine::Rect badge) const {
    auto* rect = GetSceneObject().GetComponent<engine::UiRect>();
    engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return {point, false, {0, 1}};
    const float scale = canvas->ScaleFactor();
    engine::Rect view = canvas->ScreenRect();
    view = {view.x + SideInset * scale, view.y + TopInset * scale, view.width - 2 * SideInset * scale,
            view.height - (TopInset + BottomInset) * scale};
    std::vector<engine::Rect> clearOf;
    for (const auto& area : KeepClearOf)
        if (area && area->GetSceneObject().ActiveInHierarchy() &&
            engine::UiGroup::EffectiveAlpha(&area->GetSceneObject()) > 0.01f)
            clearOf.push_back(area->ScreenRect().Normalized());
    return FitInto(point, badge, view, clearOf);
}

} // namespace wildmend
