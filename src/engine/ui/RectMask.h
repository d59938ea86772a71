#pragma once
#include "engine/core/Component.h"

namespace engine {

// What is below this object (its own graphics too) is drawn only within its
// rect: tiles sliding in from outside a board stay off the board's frame.
// Ray casts are not clipped.
class RectMask : public Component {};

} // namespace engine
