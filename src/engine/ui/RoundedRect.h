#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A vector panel: fill, rounded corners, a border and a
// soft drop shadow. The defaults are the panel look (cream, border one shade
// darker, radius 32, border 6, shadow black 20 % at (0, 8)). Units are
// reference units.
class RoundedRect : public Graphic {
public:
    RoundedRect();

    float CornerRadius = 32.0f;
    float BorderWidth = 6.0f;
    engine::Color BorderColor;
    bool Shadow = true;
    engine::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.2f};
    Vector2 ShadowOffset{0.0f, 8.0f};
    // How far the shadow fades out beyond the shape.
    float ShadowSoftness = 16.0f;

    // Fill and border from one colour (the border one shade darker).
    void SetColors(engine::Color fill, engine::Color border) {
        Color = fill;
        BorderColor = border;
    }

    void Draw(const UiDrawContext& context) override;
};

} // namespace engine
