#pragma once
#include "engine/core/Component.h"

namespace engine {

// This object, with what is below it, is drawn over the neighbours of one of
// its ancestors: right after everything else below the ancestor Up levels
// above it (1: the parent), and still under whatever is drawn after that
// ancestor. A coin rising out of one brick of a board comes over the other
// bricks and stays under the popups. Masks above it still clip it; ray casts
// follow the same order.
class DrawAbove : public Component {
public:
    int Up = 1;
};

} // namespace engine
