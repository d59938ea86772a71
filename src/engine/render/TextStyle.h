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
    // The box the text is shown in (0: no limit). Lines wider than MaxWidth and
    // lines below MaxHeight are cut, ending in an ellipsis, so a text costs no
    // more than what fits, however long it is.
    int MaxWidth = 0;
    int MaxHeight = 0;
};

} // namespace engine
