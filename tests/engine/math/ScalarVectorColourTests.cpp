// Mathf, the vector types, Color and Rect.

#include "MathTestSupport.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

using testing_support::Near;

// Each case stores a result already computed while the table is built, so the loop only compares
// numbers and the name is what tells a failing case apart.
TEST(MathfTest, WrappingAndAngles) {
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    // Repeat must land in [0, length): -0.5 with length 3 gives 2.5. Adding 360 to -1e-8 rounds to
    // exactly 360 in float, so that case tests the strict bound and turns it into 1 or 0.
    // LerpAngle and MoveTowardsAngle take the short way but do not wrap their result: halfway from
    // 350 to 10 is 350 + 20 * 0.5 = 360, and 15 degrees on from 350 is 365. A move that arrives
    // returns the target as given, 5 and not 365.
    const std::vector<Case> cases = {
        {"Repeat inside", Mathf::Repeat(2.5f, 3), 2.5f},
        {"Repeat past", Mathf::Repeat(7.5f, 3), 1.5f},
        {"Repeat negative", Mathf::Repeat(-0.5f, 3), 2.5f},
        {"Repeat exact multiple", Mathf::Repeat(-6, 3), 0},
        {"Repeat tiny negative stays below length", Mathf::Repeat(-1e-8f, 360) < 360 ? 1.0f : 0.0f, 1},
        {"Repeat zero length", Mathf::Repeat(5, 0), 0},
        {"PingPong rising", Mathf::PingPong(1.5f, 2), 1.5f},
        {"PingPong falling", Mathf::PingPong(3.5f, 2), 0.5f},
        {"PingPong negative", Mathf::PingPong(-0.5f, 2), 0.5f},
        {"DeltaAngle across zero", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0, 1080 + 90), 90},
        {"LerpAngle short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle clamped", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowardsAngle across zero", Mathf::MoveTowardsAngle(350, 20, 15), 365},
        {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350, 5, 30), 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.name;
}

TEST(MathfTest, Interpolation) {
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    // SmoothStep at 0.25 weighs the range by 3 * 0.0625 - 2 * 0.015625 = 0.15625, hence 1.5625 out
    // of 10. A reversed InverseLerp still measures from its first argument: (3.5 - 4) / (2 - 4) =
    // 0.25. An empty range gives 0 instead of dividing by zero, and with inverted bounds Clamp
    // lets the lower one win, so 5 between 3 and 1 becomes 3.
    const std::vector<Case> cases = {
        {"Lerp clamps", Mathf::Lerp(2, 4, 1.5f), 4},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp reversed", Mathf::InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 10), 1},
        {"InverseLerp empty range", Mathf::InverseLerp(3, 3, 3), 0},
        {"SmoothStep quarter", Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep half", Mathf::SmoothStep(10, 20, 0.5f), 15},
        {"SmoothStep clamps", Mathf::SmoothStep(0, 10, 3), 10},
        {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards down", Mathf::MoveTowards(0, -10, 3), -3},
        {"MoveTowards no overshoot", Mathf::MoveTowards(9, 10, 3), 10},
        {"Clamp", Mathf::Clamp(5.0f, 0, 1), 1},
        {"Clamp inverted bounds", Mathf::Clamp(5.0f, 3, 1), 3},
        {"Clamp01", Mathf::Clamp01(-2), 0},
        {"Sign of zero", Mathf::Sign(0), 0},
        {"Sign negative", Mathf::Sign(-0.1f), -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;

    // These two are checked at compile time, so the build breaks if Clamp or Lerp stops being
    // constexpr.
    static_assert(Mathf::Clamp(7, 0, 5) == 5);
    static_assert(Mathf::Lerp(0.0f, 8.0f, 0.25f) == 2.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance has to grow with the values: a gap of 0.5 passes at a million, where floats
    // are 0.0625 apart, while the much smaller gap of 0.001 next to 1 is rejected below.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, RoundingToInt) {
    struct Case {
        float value;
        int round;
        int floor;
        int ceil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    // Negative values show that floor and ceil follow the number line and do not truncate towards
    // zero: -1.6 floors to -2 and ceils to -1.
    const std::vector<Case> cases = {
        {1.4f, 1, 1, 2},
        {1.6f, 2, 1, 2},
        {-1.6f, -2, -2, -1},
        // Halves go to the even neighbour.
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {-2.5f, -2, -3, -2},
        {-0.0f, 0, 0, 0},
        // Out of range and NaN saturate instead of being undefined.
        {1e20f, maxInt, maxInt, maxInt},
        {-1e20f, minInt, minInt, minInt},
        {nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

TEST(MathfTest, SmoothDampSettlesOnTargetWithoutOvershoot) {
    // Value and velocity live outside the loop because each call continues from the state the
    // previous one left; starting the velocity afresh every frame would lose the motion built up
    // so far.
    float value = 0;
    float velocity = 0;
    float highest = 0;
    // 300 frames of 1/60 s make 5 seconds, more than sixteen times the 0.3 s smoothing time, so
    // the value has ample time to settle.
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
        // The peak is tracked on every frame, since an overshoot that had settled again would not
        // show in the final value.
        highest = Mathf::Max(highest, value);
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    EXPECT_LE(highest, 10.0f);
}

TEST(VectorTest, FrameAxesAndCross) {
    // Left-handed, y up: right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    // The other two cyclic orders of the same rule; swapping the operands of a cross product flips
    // its sign, so a handedness mistake fails all three.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector2::up + Vector2::left, Vector2(-1, 1));
    static_assert(Vector3::Dot({1, 2, 3}, {4, 5, 6}) == 32);
    // The 2D cross product is the scalar x1 * y2 - y1 * x2, here 1 * 1 - 0 * 0 = 1, positive for a
    // turn from right towards up.
    static_assert(Vector2::Cross(Vector2::right, Vector2::up) == 1);
}

TEST(VectorTest, LengthsAndNormalising) {
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Magnitude(), 7);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).SqrMagnitude(), 49);
    EXPECT_TRUE(Near(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector2(3, 4).Normalized(), {0.6f, 0.8f}));
    // The zero vector stays zero instead of turning into NaN.
    EXPECT_EQ(Vector3::zero.Normalized(), Vector3::zero);
    EXPECT_EQ(Vector2::zero.Normalized(), Vector2::zero);
    EXPECT_EQ(Vector4::zero.Normalized(), Vector4::zero);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
    // A length of 50 is cut to 5 by scaling all components by 0.1, which keeps the direction. The
    // vector of length 3 below is under the limit and must come back exactly as it was.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5), Vector3(0, 3, 0));
}

TEST(VectorTest, AnglesInDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float expected;
    };
    // Lengths must not matter, so the ends are not all unit vectors. The tiny angle is
    // atan(0.001), about 0.0573 degrees; its cosine is only 5e-7 short of 1, a handful of float
    // steps, so a method that loses precision there misses the tolerance. A zero vector has no
    // direction and gives 0, not NaN.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right, 90}, {{1, 0, 0}, {1, 1, 0}, 45}, {{1, 0, 0}, {-3, 0, 0}, 180},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0573f},    {{2, 2, 2}, {1, 1, 1}, 0},  {Vector3::zero, Vector3::up, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f);
    }
    // The axis decides the sign: about up, forward to right is positive, the same sense as a
    // positive yaw.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 1}), 135, 1e-4f);
    // In 2D the positive sense is counter-clockwise with y up, so right to up is +90 and right to
    // down is -90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90, 1e-4f);
}

TEST(VectorTest, InterpolationAndStepping) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, 0, 0};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 0, 0));
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, -1), Vector3(-10, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 4), Vector3(4, 0, 0));
    // Arrives exactly rather than hovering a rounding error short.
    EXPECT_EQ(Vector3::MoveTowards({9.9f, 0, 0}, b, 4), b);
    // Distance and step are both zero here, so the result must not come from dividing one by the
    // other.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 0), b);
    // The distance is 5 and the step 2.5, so the point stops halfway at (1.5, 2).
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), {1.5f, 2}));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector2::Scale({1, 2}, {3, 4}), Vector2(3, 8));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up), {3, 0, 5}));
    // Reflection takes away twice the part along the normal: the dot product is -1, so (1, -1, 0)
    // gains 2 in y.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
}

TEST(VectorTest, IntVectorsKeyHashedAndOrderedMaps) {
    std::unordered_map<Vector2Int, int> byCell;
    std::unordered_set<std::size_t> hashes;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            // The row goes into x and the column into y, and the value is unique per cell: (3, 1)
            // holds 3 * 5 + 1 = 16.
            byCell[{row, column}] = row * 5 + column;
            hashes.insert(std::hash<Vector2Int>{}({row, column}));
        }
    EXPECT_EQ(byCell.size(), 25u);
    EXPECT_EQ(hashes.size(), 25u); // (x, y) and (y, x) must not collide
    EXPECT_EQ(byCell.at({3, 1}), 16);
    EXPECT_EQ(byCell.count({1, 3}), 1u);
    // (1, 1) plus two steps up is (1, 3), which holds 1 * 5 + 3 = 8.
    EXPECT_EQ(byCell.at(Vector2Int{1, 1} + Vector2Int::up * 2), 8);
    EXPECT_NE(std::hash<Vector2Int>{}({-1, 0}), std::hash<Vector2Int>{}({0, -1}));

    // Ordering compares x first and y second, so (0, 1) leads; comparing y first would put (1, 0)
    // in front.
    std::map<Vector2Int, int> ordered{{{1, 0}, 1}, {{0, 5}, 2}, {{0, 1}, 3}};
    EXPECT_EQ(ordered.begin()->first, Vector2Int(0, 1));
    // The repeated (1, 2, 3) is dropped, while (3, 2, 1) stays a key of its own.
    std::unordered_set<Vector3Int> cells{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
    EXPECT_EQ(cells.size(), 2u);

    // Both halves go to the even neighbour, 2.5 to 2 and -0.5 to 0, whereas the floor below takes
    // -0.5 down to -1.
    EXPECT_EQ(Vector2(2.5f, -0.5f).RoundToInt(), Vector2Int(2, 0));
    EXPECT_EQ(Vector2(2.5f, -0.5f).FloorToInt(), Vector2Int(2, -1));
    EXPECT_EQ(Vector2(Vector2Int(3, -4)), Vector2(3, -4));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

TEST(ColorTest, ParsesHexAndFallsBackToMagenta) {
    struct Case {
        const char* text;
        bool valid;
        // Compared only when valid is true; the rejected texts leave it defaulted.
        Color32 expected;
    };
    // Accepted text is at most one leading '#' followed by exactly six or eight hex digits in
    // either case. Six digits mean an alpha of 255, and with eight the alpha comes last.
    // Surrounding spaces are not trimmed, so they make the text invalid.
    const std::vector<Case> cases = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff8000", true, {255, 128, 0, 255}},
        {"#12AbCd80", true, {0x12, 0xAB, 0xCD, 0x80}},
        {"00000000", true, {0, 0, 0, 0}},
        {"", false, {}},
        {"#", false, {}},
        {"#FFF", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#GG0000", false, {}},
        {"#FF8000 ", false, {}},
        {" #FF8000", false, {}},
        {"##FF8000", false, {}},
        {"#FF80-0", false, {}},
        {"red", false, {}},
        {"#FF8000FF00", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text \"" << c.text << '"');
        // No valid case parses to blue, so finding blue afterwards proves that a failed parse did
        // not write to the output.
        Color parsed = Color::blue;
        EXPECT_EQ(Color::TryParseHex(c.text, parsed), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.ToColor32(), c.expected);
            EXPECT_EQ(Color::FromHex(c.text).ToColor32(), c.expected);
        } else {
            EXPECT_EQ(parsed, Color::blue); // untouched
            EXPECT_EQ(Color::FromHex(c.text), Color::magenta);
        }
    }
    EXPECT_EQ(Color::FromHex("#FF8000").ToHexRGB(), "#FF8000");
    EXPECT_EQ(Color::FromHex("#12abcd80").ToHexRGBA(), "#12ABCD80");
}

TEST(ColorTest, EightBitConversionClampsAndRounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToColor32(), Color32(255, 128, 0, 255));
    // Values outside 0..1 clamp, NaN becomes 0, and 0.999 * 255 = 254.7 rounds to 255 where
    // truncation would give 254.
    EXPECT_EQ(Color(2, -1, nan, 0.999f).ToColor32(), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color(0.002f, 0.001f, 1.0f / 255.0f, 254.0f / 255.0f).ToColor32(), Color32(1, 0, 1, 254));
    // Every byte survives the trip through float.
    for (int value = 0; value < 256; ++value) {
        // The counter stays an int because an eight-bit one would wrap from 255 to 0 and never end
        // the loop.
        auto byte = static_cast<std::uint8_t>(value);
        ASSERT_EQ(Color(Color32(byte, byte, byte, byte)).ToColor32(), Color32(byte, byte, byte, byte));
    }
}

TEST(ColorTest, ArithmeticAndInterpolation) {
    // All components are exact binary fractions, which lets the results be compared with plain
    // equality.
    const Color tint{0.5f, 1, 0.25f, 0.5f};
    EXPECT_EQ(Color::white * tint, tint);
    // Scaling does not clamp and covers alpha as well: green reaches 2 and alpha goes from 0.5 to
    // 1.
    EXPECT_EQ(tint * 2.0f, Color(1, 2, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
    // Alpha is extrapolated like the other channels but stays 1, because both ends have an alpha
    // of 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 2), Color(2, 2, 2, 1));
    EXPECT_EQ(Color::Lerp(Color::red, Color::clear, 1), Color::clear);
    EXPECT_EQ(Color::white.WithAlpha(0.25f), Color(1, 1, 1, 0.25f));
    EXPECT_EQ(Color(), Color::clear);
}

TEST(ColorTest, ContrastRatioFollowsRelativeLuminance) {
    struct Case {
        const char *A, *B;
        float Ratio;
    };
    // Known pairs: the extremes, the palette's text on its panel, the 4.5 line's neighbourhood.
    const Case cases[] = {
        {"#000000", "#FFFFFF", 21.0f}, {"#777777", "#777777", 1.0f}, {"#3B2F2A", "#FFF6E5", 12.03f},
        {"#767676", "#FFFFFF", 4.54f}, {"#777777", "#FFFFFF", 4.48f}, {"#FFFFFF", "#FF9F1C", 2.05f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Color::ContrastRatio(Color::FromHex(c.A), Color::FromHex(c.B)), c.Ratio, 0.01f) << c.A << " " << c.B;
        // The lighter colour is found by the method itself, so the order of the arguments must not
        // change the ratio.
        EXPECT_FLOAT_EQ(Color::ContrastRatio(Color::FromHex(c.A), Color::FromHex(c.B)),
                        Color::ContrastRatio(Color::FromHex(c.B), Color::FromHex(c.A)));
    }
}

TEST(RectTest, EdgesAndContains) {
    // The arguments are x, y, width and height, so the far edges are 10 + 30 = 40 and 20 + 40 =
    // 60.
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMin(), 10);
    EXPECT_EQ(r.XMax(), 40);
    EXPECT_EQ(r.YMin(), 20);
    EXPECT_EQ(r.YMax(), 60);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two adjoining rectangles lies in just one of them.
    const std::vector<Case> cases = {
        {{25, 40}, true},  {{10, 20}, true},     {{39.99f, 59.99f}, true}, {{40, 40}, false},
        {{25, 60}, false}, {{9.99f, 40}, false}, {{25, 19.99f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
        // A rectangle given with negative size covers the same area.
        EXPECT_EQ(Rect(40, 60, -30, -40).Contains(c.point), c.inside) << c.point;
    }
    Rect moved = r;
    // Only the left edge moves: the right one stays at 40, so the width grows from 30 to 40.
    moved.SetXMin(0);
    EXPECT_EQ(moved, Rect(0, 20, 40, 40));
    // Moving the centre keeps the 40 by 40 size, which puts the corner at -20, -20.
    moved.SetCenter({0, 0});
    EXPECT_EQ(moved, Rect(-20, -20, 40, 40));
    // (25 - 10) / 30 = 0.5 and (60 - 20) / 40 = 1; the next check runs the same numbers backwards.
    EXPECT_EQ(r.PointToNormalized({25, 60}), Vector2(0.5f, 1));
    EXPECT_EQ(r.NormalizedToPoint({0.5f, 1}), Vector2(25, 60));
}

TEST(RectTest, Overlaps) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        const char* name;
        Rect other;
        bool overlaps;
    };
    // Sharing only an edge does not count, in keeping with Contains leaving out the maximum edges.
    // The negative size starts at 15 and reaches back to 5, so it covers 5..15 and overlaps.
    const std::vector<Case> cases = {
        {"inside", {2, 2, 2, 2}, true},
        {"crossing", {5, 5, 10, 10}, true},
        {"around", {-5, -5, 20, 20}, true},
        {"touching right edge", {10, 0, 5, 5}, false},
        {"touching top edge", {0, 10, 5, 5}, false},
        {"apart", {20, 20, 1, 1}, false},
        {"negative size", {15, 15, -10, -10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.name;
        // Asking the other way round must agree, and it also puts the negative-size rectangle on
        // the calling side.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.name;
    }
}

} // namespace
} // namespace engine
