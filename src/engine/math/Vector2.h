/*
 * Provides 2D float arithmetic, interpolation and angle helpers that work on values and share no
 * mutable state. Lengths, distances and tolerance tests all build on SqrMagnitude, and the angles
 * build on Cross and Dot. Compound operators go through the binary ones, so a change to the
 * arithmetic belongs there.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"

#include <iosfwd>

namespace engine {

// A 2D float vector: screen and UI positions, sizes, deltas. Screen space has y down,
// UI and world space y up; the type itself does not care.
// NOTE: == compares exactly; use Approximately for computed values.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Explicit, so integer vectors turn into floats only where the code asks for it; components
    // beyond 2^24 may be rounded.
    explicit constexpr Vector2(Vector2Int v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}

    // Only declared here because Vector2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero for a (near) zero vector.
    Vector2 Normalized() const {
        float m = Magnitude();
        // A NaN length also fails this comparison and gives zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void Normalize() { *this = Normalized(); }

    Vector2Int RoundToInt() const { return {Mathf::RoundToInt(x), Mathf::RoundToInt(y)}; }
    Vector2Int FloorToInt() const { return {Mathf::FloorToInt(x), Mathf::FloorToInt(y)}; }
    Vector2Int CeilToInt() const { return {Mathf::CeilToInt(x), Mathf::CeilToInt(y)}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // z of the 3D cross product: positive when b is counter-clockwise from a (y up).
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float distance = delta.Magnitude();
        // Returning target itself lets callers detect arrival with ==. The separate zero test
        // matters for a negative maxDistanceDelta, which the first test lets through and which
        // would otherwise divide by zero.
        if (distance <= maxDistanceDelta || distance == 0.0f) return target;
        // From (0, 0) towards (3, 4) by 2, the distance is 5 and the result (1.2, 1.6). A negative
        // step moves away from target.
        return current + delta / distance * maxDistanceDelta;
    }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Unsigned angle in degrees, 0..180; 0 when either is zero.
    static float Angle(Vector2 from, Vector2 to) {
        // Needed because signed zeros can mislead atan2: a zero from with to = (-1, -1) has a dot
        // product of -0, which would come out as 180 degrees.
        if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) return 0.0f;
        return Mathf::Abs(SignedAngle(from, to));
    }
    // Degrees in -180..180, positive counter-clockwise (y up).
    static float SignedAngle(Vector2 from, Vector2 to) {
        // Both arguments carry the same product of lengths, so neither vector needs normalising:
        // (1, 0) to (0, 2) is atan2(2, 0), or 90 degrees.
        return std::atan2(Cross(from, to), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Rotated 90 degrees counter-clockwise (y up).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // The normal must have unit length. (1, -1) against (0, 1) has a dot product of -1 and
        // reflects to (1, 1).
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Comparing squares spares short vectors the root, and a vector that gets past this line
        // has a non-zero length to divide by. (6, 8) limited to 5 becomes (3, 4).
        if (sqr <= maxLength * maxLength) return v;
        return v / std::sqrt(sqr) * maxLength;
    }
    static bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
        // Tolerance is an absolute distance, not relative to size: near 1000 neighbouring floats
        // are about 6e-5 apart, so the default accepts only equal values there.
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
};

// A free function, since a member operator can't have the float on its left.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

std::ostream& operator<<(std::ostream& out, Vector2 v);

} // namespace engine
