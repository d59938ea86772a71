#include "engine/math/Quaternion.h"

namespace engine {

namespace {

Quaternion AboutAxisRadians(float radians, float ax, float ay, float az) {
    float s = std::sin(radians * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

// Into [0, 360), folding the 360 that float rounding can produce back to 0.
float WrapDegrees(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    Quaternion qx = AboutAxisRadians(x * Mathf::Deg2Rad, 1.0f, 0.0f, 0.0f);
    Quaternion qy = AboutAxisRadians(y * Mathf::Deg2Rad, 0.0f, 1.0f, 0.0f);
    Quaternion qz = AboutAxisRadians(z * Mathf::Deg2Rad, 0.0f, 0.0f, 1.0f);
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix entries that the Y * X * Z order leaves readable:
    // m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x).
    float m12 = 2.0f * (q.y * q.z - q.x * q.w);
    float m02 = 2.0f * (q.x * q.z + q.y * q.w);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float cosX = std::sqrt(m02 * m02 + m22 * m22);
    float pitch = std::atan2(-m12, cosX);
    // Near pitch +-90 (gimbal lock) m02 and m22 are mostly rounding noise, so take the yaw from
    // the terms that then hold y and z together, leaving z near 0.
    float yaw;
    if (cosX > 1e-5f) {
        yaw = std::atan2(m02, m22);
    } else {
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.y * q.w);
        yaw = std::atan2(-m20, m00);
    }
    // The roll is whatever rotation remains once yaw and pitch are undone, so any error in
    // those two is absorbed here and the three angles always rebuild the rotation.
    Quaternion yawPitch = AboutAxisRadians(yaw, 0.0f, 1.0f, 0.0f) * AboutAxisRadians(pitch, 1.0f, 0.0f, 0.0f);
    Quaternion rest = Inverse(yawPitch) * q;
    float roll = 2.0f * std::atan2(rest.z, rest.w);
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = axis.Normalized();
    if (unit == Vector3::zero) return identity;
    return AboutAxisRadians(degrees * Mathf::Deg2Rad, unit.x, unit.y, unit.z);
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (sinHalf < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::right;
        return;
    }
    degrees = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = Vector3{q.x, q.y, q.z} / sinHalf;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up.Normalized(), f);
    if (r.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
    r = r.Normalized();
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.Normalized();
    Vector3 t = to.Normalized();
    if (f == Vector3::zero || t == Vector3::zero) return identity;
    float cosine = Vector3::Dot(f, t);
    if (cosine < -0.999999f) {
        // Opposite: any axis perpendicular to from does.
        Vector3 axis = Vector3::Cross(Vector3::right, f);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

Quaternion Quaternion::FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix are right, up and forward.
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Take the root of the largest diagonal term so that s never nears zero.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation's half angle via atan2 stays accurate near 0 and 180 degrees.
    Quaternion d = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sinHalf, Mathf::Abs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.0f) return q;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    if (!(n > 1e-12f)) return identity;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa;
    float wb;
    if (cosine > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(cosine);
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

} // namespace engine
