#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// One live particle of a ParticleEmitter, in the emitter's local reference units
// (relative to its pivot, y down).
struct Particle {
    Vector2 Position;
    Vector2 Velocity;
    float Age = 0;
    float Lifetime = 1;
    // Degrees, and degrees per second.
    float Rotation = 0;
    float Spin = 0;
    // Index into the emitter's pictures; -1 for a plain quad.
    int Picture = -1;

    float Progress() const { return Lifetime > 0 ? Age / Lifetime : 1.0f; }
};

} // namespace engine
