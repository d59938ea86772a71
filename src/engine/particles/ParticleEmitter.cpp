/*
 * Creates, moves, ages and draws particles kept in one vector. Play resets the emission clock and
 * sends a burst through Emit, which applies the MaxParticles cap; Update passes frame time to
 * Simulate, which adds continuous births, moves everything and removes what has expired. Draw
 * reads that state without advancing it. Spawn takes its random values from NextFloat in a fixed
 * order, so reordering its draws changes what a given Seed produces.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiRect.h"

namespace engine {

ParticleEmitter::ParticleEmitter() {
    // Effects lie over the interface without catching its taps.
    RaycastTarget = false;
}

float ParticleEmitter::NextFloat() {
    // Seeding waits for the first draw and happens again when Seed changes. Zero can mark the
    // unseeded state because xorshift never reaches zero from a nonzero value, and the | 1u below
    // guarantees a nonzero start.
    if (_random == 0 || Seed != _seededWith) {
        _seededWith = Seed;
        uint64_t seed = Seed != 0 ? Seed : InstanceId() * 2654435761u;
        _random = static_cast<uint32_t>(seed ^ (seed >> 32)) | 1u;
    }
    // xorshift32: small, fast, and the emitter's alone.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // Keeps 24 bits, which a float holds exactly, so the result lies in 0..1 and never reaches 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::OnEnable() {
    if (PlayOnEnable) Play();
}

void ParticleEmitter::Play() {
    // Particles from an earlier Play stay alive; only the emission state starts over.
    _emitting = EmissionRate > 0;
    _emittedFor = 0;
    _emissionDebt = 0;
    // Reduced motion keeps a few particles, so that the effect still says what happened.
    const bool fewer = Accessibility::IsMotionReduced() && Count > 0;
    // Rounding up with a floor of 1 keeps a small burst from vanishing, while the Count > 0 test
    // above keeps an empty burst empty.
    Emit(fewer ? std::max(1, static_cast<int>(std::ceil(Count * Accessibility::REDUCED_PARTICLE_SHARE))) : Count);
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i)
        Spawn();
}

void ParticleEmitter::Stop() {
    _emitting = false;
}

void ParticleEmitter::Clear() {
    _emitting = false;
    _particles.clear();
}

bool ParticleEmitter::IsAlive(bool withChildren) const {
    if (_emitting || !_particles.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleEmitter*> below;
    GetSceneObject().GetComponentsInChildren<ParticleEmitter>(below, true);
    // Passing false stops each emitter found from searching its own children again.
    return std::any_of(below.begin(), below.end(),
                       [this](ParticleEmitter* e) { return e != this && e->IsAlive(false); });
}

void ParticleEmitter::Spawn() {
    Particle p;
    if (EmitRadius > 0) {
        // Uniform over the disc.
        float angle = Between(0, 2 * Mathf::PI);
        // Area grows with the square of the radius, so without the root particles would crowd the
        // centre. A draw of 0.25 gives half the radius, and that inner disc holds a quarter of the
        // area.
        float radius = EmitRadius * std::sqrt(NextFloat());
        p.Position = {std::cos(angle) * radius, std::sin(angle) * radius};
    }
    // Direction 90 with Spread 60 gives angles from 60 to 120.
    float degrees = Direction + Between(-0.5f, 0.5f) * Spread;
    float radians = degrees * Mathf::Deg2Rad;
    float speed = Between(MinSpeed, MaxSpeed);
    // Screen y points down, so "up" (90 degrees) is negative y.
    p.Velocity = {std::cos(radians) * speed, -std::sin(radians) * speed};
    p.Lifetime = std::max(0.0f, Between(MinLifetime, MaxLifetime));
    p.Rotation = Between(0, 360);
    p.Spin = Between(-MaxSpin, MaxSpin);
    // The draw is below 1, so three pictures give index 0, 1 or 2; the min holds the upper bound.
    p.Picture = Pictures.empty() ? -1
                                 : std::min(static_cast<int>(NextFloat() * Pictures.size()),
                                            static_cast<int>(Pictures.size()) - 1);
    _particles.push_back(p);
}

void ParticleEmitter::Update() {
    Simulate(UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleEmitter::Simulate(float delta) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(delta > 0)) return;
    if (_emitting) {
        float span = delta;
        if (EmissionDuration > 0 && _emittedFor + delta >= EmissionDuration) {
            // Only the part of the frame before the end emits: with a duration of 1 and 0.95
            // elapsed, a 0.1 step counts as 0.05.
            span = std::max(0.0f, EmissionDuration - _emittedFor);
            _emitting = false;
        }
        _emittedFor += span;
        const float share = Accessibility::IsMotionReduced() ? Accessibility::REDUCED_PARTICLE_SHARE : 1.0f;
        // Carries fractions of a birth between frames: 30 per second at 1/60 s adds 0.5, so a
        // particle appears every second frame.
        _emissionDebt += static_cast<double>(span) * EmissionRate * share;
        // The small allowance keeps float frame times from losing a birth.
        int births = static_cast<int>(_emissionDebt + 1e-6);
        // The allowance can round a birth up, which would otherwise leave a slightly negative
        // debt.
        _emissionDebt = std::max(0.0, _emissionDebt - births);
        Emit(births);
    }
    // Drag 2 over 0.1 s leaves 0.8 of the velocity. The floor of 0 stops a long frame from
    // reversing the motion.
    float damping = Drag > 0 ? std::max(0.0f, 1.0f - Drag * delta) : 1.0f;
    for (Particle& p : _particles) {
        p.Age += delta;
        // Velocity is updated before position, so this frame's gravity and drag already affect the
        // move. Particles born above are included.
        p.Velocity = (p.Velocity + Gravity * delta) * damping;
        p.Position += p.Velocity * delta;
        p.Rotation += p.Spin * delta;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
    return Mathf::Lerp(StartSize, EndSize, Mathf::Clamp01(particle.Progress()));
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
    float t = Mathf::Clamp01(particle.Progress());
    engine::Color c = engine::Color::Lerp(StartColor, EndColor, t);
    // With FadeFraction 0.4, t = 0.8 halves the alpha.
    if (FadeFraction > 0 && t > 1.0f - FadeFraction) c.a *= Mathf::Clamp01((1.0f - t) / FadeFraction);
    return c;
}

void ParticleEmitter::Draw(const UiDrawContext& context) {
    if (_particles.empty()) return;
    UiRect* rect = GetUiRect();
    if (!rect) return;
    const UiFrame frame = rect->Frame();
    _vertices.clear();
    _indices.clear();
    for (const Particle& p : _particles) {
        engine::Color tint = ColorOf(p) * Color;
        tint.a *= context.Alpha;
        if (tint.a <= 0.0f) continue;
        Vector2 centre = frame.ToScreen(p.Position);
        float size = SizeOf(p);
        Vector2 half{size * 0.5f * context.PixelScale.x, size * 0.5f * context.PixelScale.y};
        // Pictures may have been changed since the particle was born; one gone draws as a quad.
        if (p.Picture >= 0 && static_cast<size_t>(p.Picture) < Pictures.size()) {
            // Sprites are sent at once and take no rotation, while plain quads are collected and
            // sent together after the loop.
            context.Target.DrawSprite(Pictures[static_cast<size_t>(p.Picture)], Rect(centre - half, half * 2.0f),
                                      tint);
            continue;
        }
        // A square turned by its rotation.
        float radians = p.Rotation * Mathf::Deg2Rad;
        float c = std::cos(radians), s = std::sin(radians);
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int first = static_cast<int>(_vertices.size());
        Color32 colour = tint.ToColor32();
        for (const Vector2& k : corners) {
            // Turning the unit corner before scaling lets each screen axis keep its own pixel
            // scale.
            Vector2 offset{(k.x * c - k.y * s) * half.x, (k.x * s + k.y * c) * half.y};
            _vertices.push_back({centre + offset, colour, {}});
        }
        // Two triangles share the diagonal from corner 0 to 2; the second quad uses 4, 5, 6 and 4,
        // 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3})
            _indices.push_back(first + i);
    }
    if (!_vertices.empty())
        context.Target.DrawGeometry(_vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                                    static_cast<int>(_indices.size()), nullptr);
}

} // namespace engine
