/*
 * Converts between a rectangle's screen position and the coordinates of its root canvas, with z at
 * 0.
 */
#include "rescue_centre/UiPlace.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

engine::Vector3 UiPlace::FromScreen(const engine::UiRect& rect, engine::Vector2 screenPoint) {
    engine::Canvas* canvas = rect.GetRootCanvas();
    if (!canvas) return engine::Vector3::zero;
    engine::Vector2 p = canvas->ScreenToCanvas(screenPoint);
    return {p.x, p.y, 0};
}

engine::Vector3 UiPlace::Of(const engine::UiRect& rect) {
    return FromScreen(rect, rect.Position());
}

// Reverses Of: z is ignored, and a rectangle without a root canvas stays where it is.
void UiPlace::Put(engine::UiRect& rect, engine::Vector3 canvasPoint) {
    engine::Canvas* canvas = rect.GetRootCanvas();
    if (!canvas) return;
    rect.SetPosition(canvas->CanvasToScreen({canvasPoint.x, canvasPoint.y}));
}

} // namespace wildmend
