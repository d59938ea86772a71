#pragma once

#include "engine/math/Vector2.h"

#include <optional>
#include <string_view>

namespace engine {

// For automation: the screen point (pixels, y down) of the first active object with that
// name and a Transform in the loaded scenes that the main camera sees on screen (ones
// behind the camera or off the screen are passed over). Empty when there is none.
std::optional<Vector2> ScreenPointOfObject(std::string_view name);

} // namespace engine
