#pragma once

#include "engine/math/Vector2.h"

#include <optional>
#include <string_view>

namespace engine {

// For automation: the screen point (pixels, y down) of the first active object with that
// name and a Transform in the loaded scenes, seen by the main camera. Empty when there is
// no such object or camera, or the point is behind the camera or off the screen.
std::optional<Vector2> ScreenPointOfObject(std::string_view name);

} // namespace engine
