/*
 * Draws a sprite, a partly swept sprite or a plain tinted rectangle over the element's rect. Draw
 * first settles the tint, the fitted rect and the raster size, then takes one path: no sprite set
 * gives a solid fill, a picture shown whole goes to the renderer's sprite call, and a partial
 * radial fill fetches the texture itself and cuts it into a triangle fan. A sprite that is set but
 * yields no texture for the fan is drawn as a placeholder.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Radial fill from the top, clockwise (y down), as a triangle fan over rect.
void DrawRadial(Renderer& renderer, const Rect& rect, float amount, Color tint, const Texture* texture) {
    const float TAU = 2.0f * Mathf::PI;
    Vector2 c = rect.Center();
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    float end = TAU * Mathf::Clamp01(amount);
    // Angle from straight up to the top right corner; the other three mirror it. A square gives PI
    // / 4, so its corners lie at 45, 135, 225 and 315 degrees.
    float corner = std::atan2(hw, hh);
    float angles[6];
    int count = 0;
    angles[count++] = 0.0f;
    // The rect's outline bends at its corners, so each one the sweep passes needs its own vertex
    // or the fan would cut across it. A square at amount 0.5 gets 0, 45, 135 and 180 degrees.
    for (float a : {corner, Mathf::PI - corner, Mathf::PI + corner, TAU - corner})
        if (a < end) angles[count++] = a;
    angles[count++] = end;

    Color32 color = tint.ToColor32();
    auto vertex = [&](Vector2 p) {
        return Vertex2D{p, color, {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height}};
    };
    Vertex2D vertices[7];
    vertices[0] = vertex(c);
    for (int i = 0; i < count; ++i) {
        Vector2 d{std::sin(angles[i]), -std::cos(angles[i])};
        float sx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float sy = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        // The ray leaves the rect at whichever side it meets first, hence the smaller distance;
        // 1e30 stands for a side it runs parallel to.
        vertices[i + 1] = vertex(c + d * std::min(sx, sy));
    }
    int indices[18];
    int n = 0;
    for (int i = 1; i < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    renderer.DrawGeometry(vertices, count + 1, indices, n, texture);
}

} // namespace

void Image::SetNativeSize() {
    if (!_sprite.IsValid()) return;
    if (auto* rect = GetUiRect()) {
        rect->AnchorMax = rect->AnchorMin;
        rect->SizeDelta = _sprite.NativeSize();
    }
}

void Image::Draw(const UiDrawContext& context) {
    engine::Color tint = Color;
    tint.a *= context.Alpha;
    if (tint.a <= 0.0f) return;
    Rect dst = context.ScreenRect;
    bool radial = FillMethod == engine::FillMethod::Radial360 && FillAmount < 1.0f;
    if (radial && FillAmount <= 0.0f) return;

    if (PreserveAspect && _sprite.IsValid()) {
        Vector2 native = _sprite.NativeSize();
        if (native.x > 0 && native.y > 0 && dst.width > 0 && dst.height > 0) {
            // The smaller ratio lets both sides fit: a 200x100 picture in a 300x300 rect gets
            // min(1.5, 3) = 1.5 and is drawn 300x150.
            float fit = std::min(dst.width / native.x, dst.height / native.y);
            Vector2 size = native * fit;
            dst = {dst.Center() - size * 0.5f, size};
        }
    }
    // Animated scales share rasters (see QuantiseRasterScale); at rest the raster is the drawn size.
    float effective = context.CanvasScale > 0 ? std::fabs(context.PixelScale.x) / context.CanvasScale : 1.0f;
    Vector2 raster = dst.Size();
    // At an effective scale of 1.1, a width of 110 goes back to 100 and is rasterised at 1.25
    // times that, 125 pixels.
    if (effective > 0) raster = raster / effective * QuantiseRasterScale(effective);

    Renderer& renderer = context.Target;
    if (!_sprite.IsSet()) {
        if (radial)
            DrawRadial(renderer, dst, FillAmount, tint, nullptr);
        else
            renderer.FillRect(dst, tint);
        return;
    }
    if (!radial) {
        renderer.DrawSprite(_sprite, dst, tint, raster);
        return;
    }
    const Texture* texture = _sprite.IsValid()
                                 ? renderer.Pictures().Get(_sprite, static_cast<int>(std::lround(raster.x)),
                                                           static_cast<int>(std::lround(raster.y)))
                                 : nullptr;
    if (!texture)
        renderer.DrawPlaceholder(dst, tint.a);
    else
        DrawRadial(renderer, dst, FillAmount, tint, texture);
}

} // namespace engine
