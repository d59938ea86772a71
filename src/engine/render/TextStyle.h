#pragma once
#include "engine/math/Color.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

// How the renderer lays out a piece of text, in pixels.
struct TextStyle {
    int PixelSize = 44;
    bool Bold = false;
    Color TextColor = Color::white;
    // Lines are broken to fit; 0 breaks only at newlines.
    int WrapWidth = 0;
    // Alignment of the lines among themselves.
    TextAlignment Alignment = TextAlignment::Left;
    int OutlineWidth = 0;
    Color OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace engine
