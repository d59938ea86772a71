// Quaternion, Matrix4x4 and Vector3::Slerp: the conventions the camera, transforms and
// flying rewards rely on.

#include "MathTestSupport.h"

#include <vector>

namespace engine {
namespace {

using testing_support::Near;
using testing_support::SameAngle;
using testing_support::SameRotation;

struct RotationCase {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

// The left-handed, y-up frame: +90 about y turns forward into right, about x forward into
// down, about z right into up; Euler applies z, then x, then y.
TEST(QuaternionTest, RotatesVectorsAsTheLeftHandedFrameExpects) {
    const std::vector<RotationCase> cases = {
        {"yaw forward", Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
        {"yaw right", Quaternion::AngleAxis(90, Vector3::up), Vector3::right, Vector3::back},
        {"pitch forward", Quaternion::AngleAxis(90, Vector3::right), Vector3::forward, Vector3::down},
        {"pitch up", Quaternion::AngleAxis(90, Vector3::right), Vector3::up, Vector3::forward},
        {"roll right", Quaternion::AngleAxis(90, Vector3::forward), Vector3::right, Vector3::up},
        {"roll up", Quaternion::AngleAxis(90, Vector3::forward), Vector3::up, Vector3::left},
        {"euler yaw", Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
        {"euler pitch", Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        {"euler roll", Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        {"negative yaw", Quaternion::Euler(0, -90, 0), Vector3::forward, Vector3::left},
        {"unnormalised axis", Quaternion::AngleAxis(90, {0, 5, 0}), Vector3::forward, Vector3::right},
        // Order: roll first, then yaw (right -> up -> up); yaw first would give back.
        {"z before y", Quaternion::Euler(0, 90, 90), Vector3::right, Vector3::up},
        // Order: pitch first, then yaw (up -> forward -> right); yaw first would give forward.
        {"x before y", Quaternion::Euler(90, 90, 0), Vector3::up, Vector3::right},
        // Order: roll first, then pitch (right -> up -> forward); pitch first would give up.
        {"z before x", Quaternion::Euler(90, 0, 90), Vector3::right, Vector3::forward},
        {"compose", Quaternion::AngleAxis(90, Vector3::up) * Quaternion::AngleAxis(90, Vector3::right),
         Vector3::up, Vector3::right},
        {"half turn", Quaternion::AngleAxis(180, Vector3::up), {1, 2, 3}, {-1, 2, -3}},
        {"zero axis", Quaternion::AngleAxis(90, Vector3::zero), {1, 2, 3}, {1, 2, 3}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
        // The matrix of a rotation must agree with rotating by the quaternion.
        EXPECT_TRUE(Near(Matrix4x4::Rotate(c.rotation).MultiplyVector(c.input), c.expected));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
        Vector3 expected; // in 0..360, as EulerAngles gives it back
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}},
        {{10, -90, 0}, {10, 270, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89.5f, 350, 359}, {270.5f, 350, 359}},
        {{45, 0, 180}, {45, 0, 180}},
        {{0, 720 + 15, -15}, {0, 15, 345}},
        // Gimbal lock: z comes back as 0 and y carries the whole turn about the vertical.
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler);
        Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        EXPECT_TRUE(SameAngle(back.x, c.expected.x, 0.01f)) << back;
        EXPECT_TRUE(SameAngle(back.y, c.expected.y, 0.01f)) << back;
        EXPECT_TRUE(SameAngle(back.z, c.expected.z, 0.01f)) << back;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

// Pitch beyond 90 and gimbal lock come back as different angles for the same rotation.
TEST(QuaternionTest, EulerAnglesOfAmbiguousRotationsGiveTheSameRotation) {
    const std::vector<Vector3> cases = {
        {90, 0, 0}, {90, 30, 40}, {-90, 30, 40}, {270, 10, 0}, {120, 10, 20}, {180, 0, 0}, {89.99f, 123, 45},
    };
    for (Vector3 euler : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << euler);
        Quaternion q = Quaternion::Euler(euler);
        Vector3 back = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.01f)) << back;
    }
    // Close to the lock the yaw and roll terms are mostly rounding noise; the angles must
    // still rebuild the rotation.
    float worst = 0;
    for (float pitch : {89.9f, 89.97f, 89.99f, 89.999f, 90.0f, 90.001f, -89.99f, -90.0f, 270.0f})
        for (int yaw = 0; yaw < 360; yaw += 13)
            for (int roll = 0; roll < 360; roll += 17) {
                Quaternion q = Quaternion::Euler(pitch, static_cast<float>(yaw), static_cast<float>(roll));
                worst = Mathf::Max(worst, Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q));
            }
    EXPECT_LT(worst, 0.01f);
}

TEST(QuaternionTest, LookRotationFacesTheDirectionAndKeepsUp) {
    const std::vector<Vector3> directions = {
        Vector3::forward, Vector3::back, Vector3::right, Vector3::left, {1, 1, 1}, {-3, -1, 0.5f}, {0, -1, 2},
    };
    for (Vector3 direction : directions) {
        SCOPED_TRACE(::testing::Message() << "direction " << direction);
        Quaternion q = Quaternion::LookRotation(direction);
        EXPECT_TRUE(Near(q * Vector3::forward, direction.Normalized()));
        // No roll: right stays horizontal and up stays on the upper side.
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);
        EXPECT_GT((q * Vector3::up).y, 0.0f);
    }
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Looking straight up or down with the default up still faces the direction.
    for (Vector3 direction : {Vector3::up, Vector3::down}) {
        EXPECT_TRUE(Near(Quaternion::LookRotation(direction) * Vector3::forward, direction));
    }
    // A custom up is honoured.
    Quaternion q = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(q * Vector3::up, Vector3::right));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    struct Case {
        Quaternion a;
        Quaternion b;
        float expected;
    };
    const Quaternion tilted = Quaternion::Euler(20, 30, 40);
    const std::vector<Case> cases = {
        {Quaternion::identity, Quaternion::identity, 0},
        {Quaternion::identity, Quaternion::AngleAxis(0.01f, Vector3::up), 0.01f},
        {Quaternion::identity, Quaternion::AngleAxis(45, Vector3::right), 45},
        {Quaternion::identity, Quaternion::AngleAxis(179.9f, {1, 2, 3}), 179.9f},
        // The shorter way round.
        {Quaternion::identity, Quaternion::AngleAxis(270, Vector3::up), 90},
        {tilted, tilted * Quaternion::AngleAxis(60, Vector3::forward), 60},
        // -q is the same rotation.
        {tilted, Quaternion{-tilted.x, -tilted.y, -tilted.z, -tilted.w}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b);
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 2e-3f);
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.expected, 2e-3f);
    }
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndClamping) {
    const Quaternion a = Quaternion::Euler(10, 20, 0);
    const Quaternion b = Quaternion::Euler(10, 20, 0) * Quaternion::AngleAxis(120, {0, 1, 1});
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, mid), 60, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(mid, b), 60, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 30, 1e-2f);
    // The same rotation written as -b must not send the slerp the long way round.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), mid));
    // Clamped against unclamped.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 1.25f)), 150, 1e-2f);
    // Nearly equal rotations take the linear path without dividing by ~0.
    Quaternion close = a * Quaternion::AngleAxis(0.001f, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, close, 0.5f), a, 0.01f));
    // Lerp goes the same way, normalised.
    Quaternion lerped = Quaternion::Lerp(a, negB, 0.5f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(lerped, lerped)), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(lerped, mid, 0.05f));
}

TEST(QuaternionTest, FromToRotationTurnsFromIntoTo) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right}, {{1, 2, 3}, {-2, 0.5f, 1}},   {Vector3::up, Vector3::up},
        {Vector3::up, Vector3::down},       {Vector3::right, {-4, 0, 0}}, {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(QuaternionTest, InverseUndoesAndNormalizeRepairs) {
    const Quaternion q = Quaternion::Euler(33, -71, 12);
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(SameRotation(scaled.Normalized(), q));
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
    EXPECT_EQ(Quaternion{}, Quaternion::identity);

    float degrees = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {0, 0, -2}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::back));
}

TEST(Vector3SlerpTest, TurnsDirectionAndInterpolatesLength) {
    const Vector3 a{2, 0, 0};
    const Vector3 b{0, 4, 0};
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 0), a));
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 1), b));
    const float s = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 0.5f), Vector3{s, s, 0} * 3));
    // A third of the way turns by 30 degrees with length 2 + 2/3.
    Vector3 third = Vector3::Slerp(a, b, 1.0f / 3.0f);
    EXPECT_NEAR(Vector3::Angle(a, third), 30, 1e-3f);
    EXPECT_NEAR(third.Magnitude(), 8.0f / 3.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 3), b));
    EXPECT_NEAR(Vector3::Angle(a, Vector3::SlerpUnclamped(a, b, 1.5f)), 135, 1e-3f);
}

TEST(Vector3SlerpTest, DegenerateEnds) {
    // A zero end: plain lerp.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, {0, 4, 0}, 0.25f), {0, 1, 0}));
    // Parallel ends: lengths only.
    EXPECT_TRUE(Near(Vector3::Slerp({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0}));
    // Opposite ends: still a half turn at t = 1 and a right angle, finite, at the midpoint.
    Vector3 mid = Vector3::Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
    EXPECT_NEAR(mid.Magnitude(), 2, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, mid), 90, 1e-3f);
    EXPECT_TRUE(Near(Vector3::Slerp({2, 0, 0}, {-2, 0, 0}, 1), {-2, 0, 0}));
}

TEST(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
    Matrix4x4 general;
    const float values[16] = {2, 0.5f, 1, 0, -1, 3, 0.25f, 0.1f, 0.5f, -2, 4, 0.3f, 7, -3, 2, 1.5f};
    for (int i = 0; i < 16; ++i)
        general.m[i] = values[i];
    const std::vector<Matrix4x4> cases = {
        Matrix4x4::identity,
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, 90), {2, 0.5f, 3}),
        Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(-10, 200, 5), {-1, 1, 1}),
        Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000),
        Matrix4x4::LookAtView({3, 10, -8}, {0, 0, 0}),
        general,
    };
    for (const Matrix4x4& m : cases) {
        SCOPED_TRACE(::testing::Message() << m);
        Matrix4x4 inverse;
        ASSERT_TRUE(m.TryInverse(inverse));
        EXPECT_TRUE(Near(inverse * m, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(Near(m * inverse, Matrix4x4::identity, 1e-4f));
        EXPECT_NEAR(m.Determinant() * inverse.Determinant(), 1.0f, 1e-3f);
    }
}

TEST(Matrix4x4Test, SingularMatrixHasNoInverse) {
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    Matrix4x4 untouched = Matrix4x4::Translate({1, 2, 3});
    EXPECT_FALSE(flat.TryInverse(untouched));
    EXPECT_EQ(untouched, Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(flat.Inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::zero.Inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4Test, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 t{1, 2, 3};
    const Quaternion r = Quaternion::AngleAxis(90, Vector3::up);
    const Vector3 s{2, 3, 4};
    const Matrix4x4 trs = Matrix4x4::TRS(t, r, s);
    // (1, 0, 0) scaled -> (2, 0, 0), yawed -> (0, 0, -2), moved -> (1, 2, 1).
    EXPECT_TRUE(Near(trs.MultiplyPoint({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(trs.MultiplyVector({1, 0, 0}), {0, 0, -2}));
    EXPECT_TRUE(Near(trs.MultiplyPoint({0, 1, 1}), Vector3{4, 3, 0} + t));
    EXPECT_TRUE(Near(trs, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
    // Column-major storage: the translation sits in m[12..14].
    EXPECT_EQ(trs.m[12], 1.0f);
    EXPECT_EQ(trs.m[13], 2.0f);
    EXPECT_EQ(trs.m[14], 3.0f);
    EXPECT_EQ(trs(0, 3), 1.0f);
    EXPECT_EQ(trs.Transpose()(3, 0), 1.0f);
    // And the parts come back out.
    EXPECT_TRUE(Near(trs.GetPosition(), t));
    EXPECT_TRUE(Near(trs.LossyScale(), s));
    EXPECT_TRUE(SameRotation(trs.Rotation(), r));
    EXPECT_TRUE(SameRotation(Matrix4x4::TRS(t, Quaternion::Euler(10, 20, 30), Vector3::one).Rotation(),
                             Quaternion::Euler(10, 20, 30)));
}

TEST(Matrix4x4Test, PerspectiveMapsTheViewVolumeToClipSpace) {
    const float nearPlane = 0.5f;
    const float farPlane = 200;
    const float fov = 60;
    const float aspect = 0.5f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        const char* name;
        Vector3 view;
        Vector3 ndc;
    };
    const std::vector<Case> cases = {
        {"near centre", {0, 0, nearPlane}, {0, 0, -1}},
        {"far centre", {0, 0, farPlane}, {0, 0, 1}},
        {"top edge at near", {0, halfHeight * nearPlane, nearPlane}, {0, 1, -1}},
        {"bottom edge at far", {0, -halfHeight * farPlane, farPlane}, {0, -1, 1}},
        {"right edge at depth 10", {halfHeight * aspect * 10, 0, 10}, {1, 0, p.MultiplyPoint({0, 0, 10}).z}},
        {"left edge at depth 10", {-halfHeight * aspect * 10, 0, 10}, {-1, 0, p.MultiplyPoint({0, 0, 10}).z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-3f));
    }
    // Depth grows with distance and stays inside the range.
    float previous = -1;
    for (float depth : {0.5f, 1.0f, 5.0f, 50.0f, 199.0f}) {
        float z = p.MultiplyPoint({0, 0, depth}).z;
        EXPECT_GE(z, previous);
        EXPECT_LE(z, 1.0f);
        previous = z;
    }
    // Clip w is the view depth.
    EXPECT_NEAR((p * Vector4{1, 2, 7, 1}).w, 7, 1e-6f);
    // Degenerate arguments give a usable matrix, not infinities.
    EXPECT_EQ(Matrix4x4::Perspective(60, 1, 1, 1), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(0, 1, 0.1f, 10), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(60, 0, 0.1f, 10), Matrix4x4::identity);
}

TEST(Matrix4x4Test, OrthographicMapsTheBoxToClipSpace) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -2, 6, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 6, 11}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 2, 6}), {0, 0, 0}));
}

TEST(Matrix4x4Test, ViewMatricesPutTheCameraAtTheOriginLookingDownZ) {
    const Vector3 eye{3, 10, -8};
    const Vector3 target{1, 0, 2};
    const Matrix4x4 view = Matrix4x4::LookAtView(eye, target);
    EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::zero));
    EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}));
    // The world's up stays up on screen.
    EXPECT_GT(view.MultiplyVector(Vector3::up).y, 0);
    EXPECT_NEAR(view.MultiplyVector(Vector3::up).x, 0, 1e-5f);

    // View(position, rotation) undoes the camera's own transform.
    const Quaternion rotation = Quaternion::Euler(35, 200, 0);
    EXPECT_TRUE(Near(Matrix4x4::View(eye, rotation) * Matrix4x4::TRS(eye, rotation, Vector3::one),
                     Matrix4x4::identity));

    // A point straight ahead of a camera lands in the centre of the screen.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(50, 1.5f, 0.3f, 100) * view;
    Vector3 ndc = viewProjection.MultiplyPoint(Vector3::Lerp(eye, target, 0.5f));
    EXPECT_NEAR(ndc.x, 0, 1e-4f);
    EXPECT_NEAR(ndc.y, 0, 1e-4f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

} // namespace
} // namespace engine
