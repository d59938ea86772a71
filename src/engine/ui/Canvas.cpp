/*
 * Fits the fixed reference layout into the drawable and converts points between the two. The scale
 * and area are worked out from ScreenSize on each call, so a resize needs no update step here.
 * Enabling registers the canvas with UiRenderSystem and disabling takes it out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine {

Vector2 Canvas::ScreenSize() {
    if (Engine* engine = Engine::Current())
        if (auto* render = engine->GetSystem<RenderSystem>())
            if (Renderer* renderer = render->GetRenderer())
                return {static_cast<float>(renderer->Width()), static_cast<float>(renderer->Height())};
    return {REFERENCE_WIDTH, REFERENCE_HEIGHT};
}

float Canvas::ScaleFactor() const {
    Vector2 screen = ScreenSize();
    return std::max(0.0f, std::min(screen.x / REFERENCE_WIDTH, screen.y / REFERENCE_HEIGHT));
}

// On a 540 x 1200 screen the scale is min(0.5, 0.625) = 0.5, so the area is 540 x 960 at offset
// (0, 120).
Rect Canvas::ScreenRect() const {
    Vector2 screen = ScreenSize();
    float s = ScaleFactor();
    Vector2 size{REFERENCE_WIDTH * s, REFERENCE_HEIGHT * s};
    // Whole-pixel offset keeps text and pictures on the pixel grid.
    return {std::floor((screen.x - size.x) * 0.5f), std::floor((screen.y - size.y) * 0.5f), size.x, size.y};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    float s = ScaleFactor();
    // A drawable with a zero side gives scale 0; return the origin instead of dividing by it.
    if (s <= 0) return {};
    return (screenPoint - ScreenRect().Position()) / s;
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    return ScreenRect().Position() + canvasPoint * ScaleFactor();
}

void Canvas::OnEnable() {
    if (auto* ui = UiRenderSystem::Get()) {
        // A new serial on each enable puts a re-enabled canvas last among those of equal
        // SortOrder.
        _enableSerial = ui->NextEnableSerial();
        ui->AddCanvas(this);
    }
}

void Canvas::OnDisable() {
    if (Engine* engine = Engine::Current())
        if (auto* ui = engine->GetSystem<UiRenderSystem>()) ui->RemoveCanvas(this);
}

} // namespace engine
