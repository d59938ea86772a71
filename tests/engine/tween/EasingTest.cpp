/*
 * Checks the easing curves as pure functions from progress to an eased amount. One test runs over
 * the whole list of curves for the rules they share at and beyond the ends, one compares single
 * points with values worked out by hand, and one samples whole curves to bound how far they
 * overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// Only curves listed here get the end-point checks, so a new curve has to be added by hand.
const Ease ALL[] = {Ease::Linear,     Ease::InQuad, Ease::OutQuad, Ease::InCubic,    Ease::OutCubic,
                    Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine,  Ease::InCirc,
                    Ease::OutCirc,    Ease::InBack, Ease::OutBack, Ease::OutElastic, Ease::Punch};

TEST(EasingTest, EveryCurveHitsItsEndPointsExactlyAndClamps) {
    for (Ease ease : ALL) {
        SCOPED_TRACE(Easing::Name(ease));
        // A punch returns to where it began, so it ends at 0 instead of 1.
        float end = ease == Ease::Punch ? 0.0f : 1.0f;
        // Exact comparison is intended: a finished tween must land on its target without rounding
        // error.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), end);
        EXPECT_EQ(Easing::Evaluate(ease, -3.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 7.0f), end);
        // NaN fails every ordered comparison and can slip through a plain clamp, so it is pinned
        // to the start value.
        EXPECT_EQ(Easing::Evaluate(ease, NAN), 0.0f);
        EXPECT_EQ(Easing::EndValue(ease), end);
        // Continuous near the ends: no jump onto the exact end value.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-5f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-5f), end, 0.01f);
    }
}

TEST(EasingTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked values: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, InCirc at 0.6 is 1 - sqrt(1 -
    // 0.36) = 0.2, and OutCirc at 0.4 is sqrt(1 - 0.6^2) = 0.8.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Finds the largest or smallest value over 1001 evenly spaced samples, both ends included. A NaN
// sample would be passed over, since fmax and fmin return the other argument.
float Extreme(Ease ease, bool max) {
    float best = max ? -1e9f : 1e9f;
    for (int i = 0; i <= 1000; ++i) {
        float v = Easing::Evaluate(ease, i / 1000.0f);
        best = max ? std::fmax(best, v) : std::fmin(best, v);
    }
    return best;
}

TEST(EasingTest, OvershootingCurvesOvershootModestly) {
    EXPECT_GT(Extreme(Ease::OutBack, true), 1.05f);
    EXPECT_LT(Extreme(Ease::OutBack, true), 1.15f);
    EXPECT_LT(Extreme(Ease::InBack, false), -0.05f);
    EXPECT_GT(Extreme(Ease::OutElastic, true), 1.0f);
    // A punch kicks out to about the full amount, swings back past the start, and settles.
    EXPECT_NEAR(Extreme(Ease::Punch, true), 1.0f, 0.05f);
    EXPECT_LT(Extreme(Ease::Punch, false), -0.2f);
}

} // namespace
