#pragma once
// Bursts of small coloured quads or pictures, drawn in UI space as part of the UI
// hierarchy (it is a Graphic: it needs a UiRect and a Canvas above, and draws in
// sibling order like any widget). Particles live in the emitter's local reference
// units, y down, and move with it.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/particles/Particle.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleEmitter : public Graphic {
public:
    ParticleEmitter();

    // Particles of one burst.
    int Count = 20;
    // Seconds each particle lives, drawn uniformly between the two.
    float MinLifetime = 0.6f;
    float MaxLifetime = 1.0f;
    // Reference units per second at birth.
    float MinSpeed = 300.0f;
    float MaxSpeed = 600.0f;
    // Centre of the directions, degrees: 0 right, 90 up (on screen), 180 left.
    float Direction = 90.0f;
    // Width of the cone of directions around Direction, degrees (360: every way).
    float Spread = 360.0f;
    // Particles are born inside a disc of this radius around the pivot.
    float EmitRadius = 0.0f;
    // Reference units per second squared; y points down, so positive y falls.
    Vector2 Gravity{0.0f, 1200.0f};
    // Fraction of speed lost per second.
    float Drag = 0.0f;
    // Edge length at birth and at death, reference units.
    float StartSize = 28.0f;
    float EndSize = 10.0f;
    // Colour over life, times the Graphic's Color.
    engine::Color StartColor = engine::Color::white;
    engine::Color EndColor = engine::Color::white;
    // Fades to transparent over the last FadeFraction of life (0: no fade).
    float FadeFraction = 0.4f;
    // Largest spin either way, degrees per second.
    float MaxSpin = 360.0f;
    // Pictures to draw, one chosen at random per particle; none draws plain quads.
    std::vector<Sprite> Pictures;
    // Extra particles per second while playing (0: bursts only) ...
    float EmissionRate = 0.0f;
    // ... for this long after Play (0: until Stop).
    float EmissionDuration = 0.0f;
    // Play when enabled, as an effect made from a template does.
    bool PlayOnEnable = true;
    // Run on real time (while the game is paused).
    bool UnscaledTime = false;
    // Seeds this emitter's own random draws (0: one from its instance id), so that
    // effects never disturb the game's random sequence.
    uint32_t Seed = 0;
    // Live particles kept at most; further births are dropped.
    int MaxParticles = 500;

    // Emits a burst of Count and starts the continuous emission, if any (both
    // thinned to a share with reduced motion, see Accessibility).
    void Play();
    void Emit(int count);
    // Ends the emission; particles already alive live out their lives.
    void Stop();
    // Removes every particle and ends the emission.
    void Clear();
    // Anything still alive or still to be emitted, here or (withChildren) in the
    // emitters of the objects below.
    bool IsAlive(bool withChildren = true) const;
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Size and colour (before the Graphic's Color) of a particle now.
    float SizeOf(const Particle& particle) const;
    engine::Color ColorOf(const Particle& particle) const;

    // Moves the particles on by delta seconds (Update calls it with the frame time).
    void Simulate(float delta);

    void Draw(const UiDrawContext& context) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float NextFloat();
    float Between(float a, float b) { return a + (b - a) * NextFloat(); }
    void Spawn();

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _emittedFor = 0;
    double _emissionDebt = 0;
    uint32_t _random = 0;
    uint32_t _seededWith = 0;
    // Scratch buffers for drawing, kept to avoid reallocating every frame.
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
};

} // namespace engine
