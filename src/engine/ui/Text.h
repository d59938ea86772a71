#pragma once
#include <string>

#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {

// DejaVu Sans text laid out in its UiRect. Sizes in reference units, drawn
// times the player's text scale (Accessibility). Without the font, a
// placeholder of about the text's size is drawn in its place.
class Text : public Graphic {
public:
    // The panel text colour #3B2F2A.
    static constexpr engine::Color DEFAULT_COLOR{59.0f / 255.0f, 47.0f / 255.0f, 42.0f / 255.0f, 1.0f};

    Text();

    void SetText(std::string text) { _text = std::move(text); }
    const std::string& GetText() const { return _text; }

    float FontSize = 44.0f;
    bool Bold = false;
    TextAlignment Alignment = TextAlignment::Center;
    TextVerticalAlignment VerticalAlignment = TextVerticalAlignment::Middle;
    // Breaks lines to the rect's width; otherwise only at newlines.
    bool Wrap = false;
    // A dark outline around the glyphs, 0 for none (reference units).
    float OutlineWidth = 0.0f;
    engine::Color OutlineColor = DEFAULT_COLOR;
    void SetOutline(float width, engine::Color color) {
        OutlineWidth = width;
        OutlineColor = color;
    }

    // The laid-out text's size in reference units (wrapped to the rect when Wrap),
    // at the player's text scale. Wider or taller than the rect, it is cut.
    Vector2 PreferredSize() const;

    void Draw(const UiDrawContext& context) override;

private:
    std::string _text;
};

} // namespace engine
