/*
 * Draws a panel by turning its look from reference units into pixels and handing it to the
 * renderer's shape cache.
 */
#include "engine/ui/RoundedRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/ShapeCache.h"

namespace engine {

namespace {
constexpr Color PANEL_FILL{1.0f, 246.0f / 255.0f, 229.0f / 255.0f, 1.0f};              // #FFF6E5
constexpr Color PANEL_BORDER{232.0f / 255.0f, 211.0f / 255.0f, 174.0f / 255.0f, 1.0f}; // #E8D3AE
} // namespace

RoundedRect::RoundedRect() {
    Color = PANEL_FILL;
    BorderColor = PANEL_BORDER;
}

void RoundedRect::Draw(const UiDrawContext& context) {
    Rect rect = context.ScreenRect;
    if (rect.width <= 0 || rect.height <= 0 || context.Alpha <= 0) return;
    // Radius, border and softness are single numbers, so they take the mean of both axis scales: 2
    // and 1 give 1.5, and a radius of 32 becomes 48.
    float scale = (std::fabs(context.PixelScale.x) + std::fabs(context.PixelScale.y)) * 0.5f;
    ShapeLook look;
    look.Radius = std::max(0.0f, CornerRadius * scale);
    float border = std::max(0.0f, BorderWidth * scale);
    // A fully transparent border gets no width at all.
    look.Border = BorderColor.a > 0.0f ? border : 0.0f;
    look.Fill = Color.ToColor32();
    look.Edge = BorderColor.ToColor32();
    look.Shadow = Shadow && ShadowColor.a > 0.0f;
    look.Shade = ShadowColor.ToColor32();
    // Scaled per axis with its sign, so the shadow follows a mirrored element.
    look.ShadowOffset = Vector2::Scale(ShadowOffset, context.PixelScale);
    look.ShadowSoftness = ShadowSoftness * scale;
    context.Target.Shapes().Draw(rect, look, context.Alpha);
}

} // namespace engine
