#pragma once

namespace engine {

// Shapes of a tween's progress. Every curve maps 0 to 0 and 1 to 1 exactly, except
// Punch, which starts and ends at 0: a kick toward the target that dies out.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InBack,
    OutBack,
    OutElastic,
    Punch,
};

class Easing {
public:
    // Eased progress for t in 0..1 (t is clamped first). Back and elastic curves
    // overshoot 1 on the way.
    static float Evaluate(Ease ease, float t);
    // Where the curve ends: 1, or 0 for Punch.
    static float EndValue(Ease ease) { return ease == Ease::Punch ? 0.0f : 1.0f; }
    static const char* Name(Ease ease);
};

} // namespace engine
