#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

struct Layout {
    TextStyle Style;
    // Drawn size of one raster pixel (1 at rest).
    float DrawScale = 1.0f;
};

Layout MakeLayout(const Text& text, float rectWidthPx, float canvasScale, float effectiveScale) {
    float q = QuantiseRasterScale(effectiveScale);
    // Larger text is the player's setting, honoured by every text alike.
    float rasterScale = canvasScale * q * Accessibility::CurrentTextScale();
    Layout layout;
    TextStyle& s = layout.Style;
    s.PixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize * rasterScale)));
    s.Bold = text.Bold;
    s.TextColor = text.Color;
    s.Alignment = text.Alignment;
    if (text.OutlineWidth > 0) {
        s.OutlineWidth = std::max(1, static_cast<int>(std::lround(text.OutlineWidth * rasterScale)));
        s.OutlineColor = text.OutlineColor;
    }
    // The outline runs round the lines on both sides, so the lines break short of the rect by it.
    if (text.Wrap && effectiveScale > 0)
        s.WrapWidth = std::max(1, static_cast<int>(std::floor(rectWidthPx / effectiveScale * q + 0.01f)) -
                                      2 * s.OutlineWidth);
    layout.DrawScale = effectiveScale > 0 ? effectiveScale / q : 1.0f;
    return layout;
}

// Where text of pixelSize would sit in rect without a font to measure it: a
// rough extent (average glyph width, one line per newline), aligned like text.
Rect EstimatedTextBox(const std::string& text, float pixelSize, const Rect& r, TextAlignment alignment,
                      TextVerticalAlignment vertical) {
    int lines = 1, longest = 0, column = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++column); // one per UTF-8 code point
        }
    }
    float width = std::min(r.width, 0.55f * pixelSize * static_cast<float>(longest));
    float height = std::min(r.height, 1.2f * pixelSize * static_cast<float>(lines));
    float x = r.x, y = r.y;
    if (alignment == TextAlignment::Center)
        x += (r.width - width) * 0.5f;
    else if (alignment == TextAlignment::Right)
        x = r.XMax() - width;
    if (vertical == TextVerticalAlignment::Middle)
        y += (r.height - height) * 0.5f;
    else if (vertical == TextVerticalAlignment::Bottom)
        y = r.YMax() - height;
    return {x, y, width, height};
}

} // namespace

Text::Text() {
    RaycastTarget = false;
    Color = DEFAULT_COLOR;
}

Vector2 Text::PreferredSize() const {
    Engine* engine = Engine::Current();
    auto* render = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    Renderer* renderer = render ? render->GetRenderer() : nullptr;
    auto* rect = GetUiRect();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (!renderer || canvasScale <= 0 || _text.empty()) return {};
    float widthPx = rect ? rect->Size().x * canvasScale : 0.0f;
    Layout layout = MakeLayout(*this, widthPx, canvasScale, 1.0f);
    return renderer->MeasureText(_text, layout.Style) / canvasScale;
}

void Text::Draw(const UiDrawContext& context) {
    if (_text.empty()) return;
    float alpha = Color.a * context.Alpha;
    if (alpha <= 0.0f || context.CanvasScale <= 0) return;
    const Rect& r = context.ScreenRect;
    float effective = std::fabs(context.PixelScale.y) / context.CanvasScale;
    if (effective <= 0) return;
    Layout layout = MakeLayout(*this, r.width, context.CanvasScale, effective);
    // Only what fits in the rect is rendered (a line at least, whatever its height).
    layout.Style.MaxWidth = std::max(1, static_cast<int>(std::floor(r.width / layout.DrawScale + 0.01f)));
    layout.Style.MaxHeight = std::max(1, static_cast<int>(std::floor(r.height / layout.DrawScale + 0.01f)));
    Renderer& renderer = context.Target;
    const Texture* texture = renderer.Texts().Get(_text, layout.Style);
    if (!texture) {
        // Without a font the missing text still shows, as pictures that cannot be drawn do.
        if (renderer.Texts().FontMissing(Bold))
            renderer.DrawPlaceholder(EstimatedTextBox(_text, layout.Style.PixelSize * layout.DrawScale, r,
                                                      Alignment, VerticalAlignment),
                                     alpha);
        return;
    }
    Vector2 size{texture->Width() * layout.DrawScale, texture->Height() * layout.DrawScale};
    float x = r.x, y = r.y;
    if (Alignment == TextAlignment::Center)
        x = r.x + (r.width - size.x) * 0.5f;
    else if (Alignment == TextAlignment::Right)
        x = r.XMax() - size.x;
    if (VerticalAlignment == TextVerticalAlignment::Middle)
        y = r.y + (r.height - size.y) * 0.5f;
    else if (VerticalAlignment == TextVerticalAlignment::Bottom)
        y = r.YMax() - size.y;
    if (layout.DrawScale == 1.0f) {
        // On the pixel grid, glyphs stay as sharp as they were rendered.
        x = std::round(x);
        y = std::round(y);
    }
    renderer.DrawTexture(*texture, {x, y, size.x, size.y}, Color::white.WithAlpha(alpha));
}

} // namespace engine
