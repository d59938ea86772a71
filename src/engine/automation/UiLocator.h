#pragma once
// Finds the UI elements of the loaded scenes by name for automation scripts.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"

namespace engine {

class UiLocator {
public:
    // The screen centre of the first active UI element of that name (depth
    // first over the scenes, the persistent one first) on a canvas that is drawn,
    // whose centre is on screen.
    static std::optional<Vector2> FindCentre(std::string_view name);
    // Every active named UI element: scene, name, path, screen rect, and text,
    // toggle value or button state where it has one; "touchable" where it
    // handles presses, clicks or drags itself and a touch on it would reach it
    // now (nothing drawn over it takes the touch, input is not held off).
    static nlohmann::ordered_json Dump();
};

} // namespace engine
