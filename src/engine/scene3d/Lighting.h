#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One directional light and an ambient term for the flat-shaded 3D layer. A face gets
// Ambient + LightColor * Intensity * max(0, cos(angle to the light)), per channel.
// The defaults light flat ground at about its own colour and keep faces turned away from
// the sun at a little over half of it.
struct Lighting {
    // The way the light travels (from the sun into the scene).
    Vector3 Direction = Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::forward;
    Color LightColor{1.0f, 0.98f, 0.92f, 1.0f};
    float Intensity = 0.6f;
    Color Ambient{0.55f, 0.56f, 0.6f, 1.0f};
};

} // namespace engine
