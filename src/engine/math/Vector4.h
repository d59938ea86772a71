/*
 * Float arithmetic in which w is treated as a fourth component like the others: it counts in
 * lengths, dot products, interpolation and comparison. Operations return new values, and the
 * compound operators and Normalize assign such a result back to the vector.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// A 4D float vector: homogeneous points (w = 1) and directions (w = 0), matrix rows and columns.
// NOTE: == compares exactly; use Approximately for computed values.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // The default w of 0 makes a direction; a point has to pass 1 explicitly.
    explicit constexpr Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

    static const Vector4 zero;
    static const Vector4 one;

    // Drops w (no perspective divide).
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero for a (near) zero vector.
    Vector4 Normalized() const {
        float m = Magnitude();
        // The threshold avoids dividing by a length near zero, and a NaN length also fails the
        // test and gives zero. Since w counts, (3, 0, 0, 4) has length 5 and becomes (0.6, 0, 0,
        // 0.8).
        return m > 1e-5f ? Vector4{x / m, y / m, z / m, w / m} : Vector4{};
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    // A t outside 0..1 extrapolates: 1.5 goes half the distance again past b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 delta = target - current;
        float distance = delta.Magnitude();
        // Returning target itself avoids overshoot and rounding drift: with 2 left and a step of
        // 4, it lands exactly. The zero test matters when the step is negative, where the first
        // test fails and the division below would be 0 / 0.
        if (distance <= maxDistanceDelta || distance == 0.0f) return target;
        return current + delta / distance * maxDistanceDelta;
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Component-wise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static bool Approximately(Vector4 a, Vector4 b, float tolerance = 1e-5f) {
        // Comparing squares saves the root. The tolerance is an absolute distance across all four
        // components, so it suits values near 1; around 1000, neighbouring floats are already
        // about 6e-5 apart.
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
};

constexpr Vector4 operator*(float s, Vector4 v) {
    return v * s;
}

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

std::ostream& operator<<(std::ostream& out, Vector4 v);

} // namespace engine
