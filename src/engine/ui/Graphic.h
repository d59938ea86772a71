#pragma once
// Base of the UI components that draw something (Image, Text, RoundedRect)
// and can be hit by UI ray casts.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Renderer;
class UiRect;

// What a graphic needs to draw itself, prepared by the UI drawing walk.
struct UiDrawContext {
    Renderer& Target;
    // The element's rect on screen, in pixels.
    engine::Rect ScreenRect;
    // Pixels per reference unit, all scales included.
    Vector2 PixelScale;
    // Pixels per reference unit of the canvas alone (LocalScale excluded).
    float CanvasScale = 1.0f;
    // UiGroup alpha multiplied down the hierarchy.
    float Alpha = 1.0f;
};

class Graphic : public Component {
public:
    // Tint with alpha (Image, RoundedRect fill, Text).
    engine::Color Color = engine::Color::white;
    // Whether UI ray casts hit this graphic.
    bool RaycastTarget = true;

    UiRect* GetUiRect() const;
    virtual void Draw(const UiDrawContext& context) = 0;
};

// The size to rasterise at for a drawn size: while an element is animated
// away from scale 1, rasters are shared between nearby scales.
float QuantiseRasterScale(float scale);

} // namespace engine
