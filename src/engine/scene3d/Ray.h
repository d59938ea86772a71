#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line in world space. Casts normalise Direction themselves, so a Ray built by hand
// may carry any length; GetPoint measures in units of Direction as given.
struct Ray {
    Vector3 Origin;
    Vector3 Direction;

    constexpr Ray() = default;
    constexpr Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction) {}

    constexpr Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace engine
