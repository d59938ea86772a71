#pragma once

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// A rotation as a unit quaternion, in the world's left-handed, y-up frame. A positive angle
// about an axis turns clockwise when looking along the axis from its tip towards the origin:
// +90 about y turns forward into right, +90 about x turns forward into down, +90 about z
// turns right into up.
// NOTE: a default-constructed Quaternion is the identity. == compares components exactly
// (q and -q are the same rotation but not ==); compare rotations with Angle.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // Degrees. Applied z first, then x, then y (roll, pitch, then yaw about the world up).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The inverse of Euler: each angle in [0, 360). Pitch (x) comes back in 0..90 or 270..360;
    // at pitch +-90 (gimbal lock) z is 0 and y takes the whole turn.
    Vector3 EulerAngles() const;

    // Degrees about axis (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Degrees in 0..360 and a unit axis; the identity gives 0 about +x.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // The rotation that turns Vector3::forward into forward and keeps Vector3::up as close to
    // up as it can. A zero forward gives the identity; an up parallel to forward is ignored
    // (the shortest turn from Vector3::forward is used).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // The shortest rotation that turns the direction from into the direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // The rotation whose local right, up and forward axes are the given orthonormal vectors.
    static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180.
    static float Angle(Quaternion a, Quaternion b);

    static Quaternion Inverse(Quaternion q);
    Quaternion Inverse() const { return Inverse(*this); }
    // Unit length; a zero quaternion gives the identity.
    static Quaternion Normalize(Quaternion q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Spherical interpolation along the shorter arc, t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc: cheaper, not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees, never overshooting.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // (a * b) rotates by b first, then by a.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // Rotates a vector; assumes a unit quaternion.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

std::ostream& operator<<(std::ostream& out, Quaternion q);

} // namespace engine
