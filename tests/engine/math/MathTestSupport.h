/*
 * Supplies checks meant to be wrapped in EXPECT_TRUE or ASSERT_TRUE. They return an
 * AssertionResult in place of a bool, which lets a failure carry its own text. Near is overloaded
 * by value type and leaves the comparison to that type's Approximately, while rotations and angles
 * are compared by the degrees between them. The functions are inline so that several test sources
 * can include the header.
 */
#pragma once

// Tolerant comparisons for the math tests, with the values in the failure message.

#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace engine::testing_support {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    if (Vector2::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1e-4f) {
    if (Color::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Matrices are passed by reference to avoid copying them; the smaller types above go by value.
inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-4f) {
    if (Matrix4x4::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation (q and -q count as equal), within a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 0.01f) {
    float angle = Quaternion::Angle(actual, expected);
    // A NaN angle fails this comparison and so is reported as a failure.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

// Angles in degrees equal modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    // DeltaAngle wraps the difference, so 370 and 10 count as equal. It is signed, and without Abs
    // any negative difference would pass.
    if (Mathf::Abs(Mathf::DeltaAngle(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

} // namespace engine::testing_support
