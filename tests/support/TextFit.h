#pragma once
// Looks at every text drawn on screen now, as a player reading it would: a text
// longer or taller than its rect (shown cut, with an ellipsis), a text whose
// drawn box runs out of the panel or button it sits on or lies under a button
// of that panel, two texts drawn over each other, a text broken onto more
// lines than its rect has room for (its lines touching the rect's edges), and
// a text over an area cards are dropped on. Needs a renderer to measure with
// (a game with a display).
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace wildmend::testing {

struct TextFault {
    // The same for the same fault whatever the text says at the time (a counter).
    std::string Key;
    // Names the text by its path and what it says.
    std::string Line;
};

std::vector<TextFault> TextLayoutFaults(engine::Engine& engine);

} // namespace wildmend::testing
