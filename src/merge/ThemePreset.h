#pragma once
// One colour set of the merge screen; its id is its name in the collection.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace wildmend {

struct ThemePreset {
    std::string id;
    std::vector<engine::Color> labelColors;
    std::vector<engine::Color> spriteColors;
    engine::Color emptyColor;
    engine::Color fieldColor;
    engine::Color text;
    engine::Color background;
};

} // namespace wildmend
