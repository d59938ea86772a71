#pragma once
// The player's comfort settings that the engine itself honours, so that no
// screen has to: text drawn larger (Text) and motion left out (tweens,
// animators, particle bursts). Each engine has its own; the game sets them.

namespace engine {

struct Accessibility {
    // "Larger text" draws every text this much larger.
    static constexpr float LARGER_TEXT_SCALE = 1.25f;
    // Share of particles an effect still emits with reduced motion.
    static constexpr float REDUCED_PARTICLE_SHARE = 0.25f;

    // Times every text's font size (and outline).
    float TextScale = 1.0f;
    // Scale and position tweens and animator tracks rest at once instead of
    // moving; effects emit fewer particles. Durations and callbacks keep their
    // times, so nothing the game waits for comes sooner or later.
    bool ReducedMotion = false;

    // The current engine's settings (the defaults when no engine runs).
    static const Accessibility& Current();
    static float CurrentTextScale() { return Current().TextScale; }
    static bool IsMotionReduced() { return Current().ReducedMotion; }
    // How far a motion driven by hand has come: progress, or its end at once
    // when motion is reduced (the thing appears where it is going).
    static float MotionProgress(float progress) { return IsMotionReduced() ? 1.0f : progress; }
};

} // namespace engine
