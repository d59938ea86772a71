/*
 * Maps linear progress to eased progress with one stateless formula per curve. Both ends are
 * settled before the switch, so the formulas see only values strictly between 0 and 1, which also
 * keeps the square roots real. The first test is written negated so that NaN yields 0 and does not
 * reach a formula.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {
namespace {
constexpr float PI = 3.14159265358979323846f;
// The usual overshoot of the back curves, about 10 %.
constexpr float BACK = 1.70158f;
} // namespace

float Easing::Evaluate(Ease ease, float t) {
    // NOTE: the ends are returned exactly so that a finished tween lands on its target;
    // the formulas below leave a rounding error there.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return EndValue(ease);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        // An Out curve with an In partner is that partner mirrored, 1 - In(1 - t): here 0.5 gives
        // 0.75 where InQuad gives 0.25.
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    // The halves meet at 0.5: the first tends to 4 * 0.125 = 0.5, and the second has u = 1 and
    // gives 1 - 0.5.
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    // Dips below 0 before it rises: t = 0.5 gives about -0.088.
    case Ease::InBack:
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    // A sine with a period of 0.3 whose swing halves with every 0.1 of t. The 0.75 shift makes the
    // sine -1 at t = 0, so the curve sets out from 0.
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::Punch: {
        // Two and a half swings, the first reaching about 1, shrinking to rest.
        float decay = 1.0f - t;
        // The first peak is near t = 0.1, where the sine is 1 and decay squared is 0.81; dividing
        // by 0.81 brings it to 1. At 0.3 the swing is about -0.6.
        return std::sin(5.0f * PI * t) * decay * decay / 0.81f;
    }
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InCirc:
        return "InCirc";
    case Ease::OutCirc:
        return "OutCirc";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::Punch:
        return "Punch";
    }
    // For a value outside the enum; a new curve needs its case both here and in Evaluate.
    return "?";
}

} // namespace engine
