#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One directional light and an ambient term for the flat-shaded 3D layer. A face gets
// Ambient + LightColor * Intensity * max(0, cos(angle to the light)), per channel.
// The defaults light flat ground at about its own colour, walls facing the camera nearly so,
// and keep faces turned away from the sun at 60 % of it.
struct Lighting {
    // The way the light travels (from the sun into the scene).
    Vector3 Direction = Quaternion::Euler(42.0f, -30.0f, 0.0f) * Vector3::forward;
    Color LightColor{1.0f, 0.98f, 0.92f, 1.0f};
    float Intensity = 0.55f;
    Color Ambient{0.6f, 0.61f, 0.65f, 1.0f};
};

} // namespace engine
