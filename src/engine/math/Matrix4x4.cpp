/*
 * Builds transform, camera and projection matrices and splits transforms back into scale and
 * rotation. Adjugate does the arithmetic behind Determinant and TryInverse, and Inverse wraps
 * TryInverse. Rotate is the base of both TRS and View, and LookAtView goes through View. Rotate
 * and Orthographic start from the default identity and leave the entries they don't set, while
 * Perspective starts from zero.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Cofactors of the 4x4 matrix (the classic expansion by 2x2 minors); the layout does not
// matter since the inverse of the transpose is the transpose of the inverse.
void Adjugate(const float* a, float* inv) {
    // Entries of a are read again after inv has begun to fill, so the two arrays must not overlap;
    // both callers pass a local array for inv.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}

} // namespace

float Matrix4x4::Determinant() const {
    float inv[16];
    Adjugate(m, inv);
    // Expands along the first column of m, using the matching row of the adjugate. Scale(2, 3, 4)
    // gives 2 * (3 * 4 * 1) = 24.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    float inv[16];
    Adjugate(m, inv);
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Compares with exact zero, not a tolerance, because small scales give tiny determinants: a
    // uniform scale of 0.001 has about 1e-9 and still inverts.
    if (det == 0.0f || !std::isfinite(det)) return false;
    float scale = 1.0f / det;
    // Everything has been read from m by now, so out may be the matrix being inverted.
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * scale;
    return true;
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 result = zero;
    if (!TryInverse(result)) return zero;
    return result;
}

Vector3 Matrix4x4::LossyScale() const {
    // In a T * R * S matrix each of these columns is a rotation axis times its scale, so its
    // length is the scale without its sign: (-2, 3, 1) comes back as (2, 3, 1).
    return {GetColumn(0).ToVector3().Magnitude(), GetColumn(1).ToVector3().Magnitude(),
            GetColumn(2).ToVector3().Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    Vector3 right = GetColumn(0).ToVector3().Normalized();
    Vector3 up = GetColumn(1).ToVector3().Normalized();
    Vector3 forward = GetColumn(2).ToVector3().Normalized();
    // A mirroring (negative) scale would leave a left-for-right basis; un-mirror it on x.
    if (Vector3::Dot(Vector3::Cross(right, up), forward) < 0.0f) right = -right;
    return Quaternion::FromAxes(right, up, forward);
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // The unset fourth row and column stay those of the identity. For 90 degrees about z, zz and
    // wz are both 0.5, so column 0 becomes (0, 1, 0) and right turns into up.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns gives R * S without a full matrix product. Column 3 is left alone, so
    // the translation isn't scaled.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = translation.x;
    r(1, 3) = translation.y;
    r(2, 3) = translation.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    float halfTan = std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
    float depth = farPlane - nearPlane;
    // Written as !(halfTan > 0) so that a NaN field of view is rejected along with zero and
    // negative tangents.
    if (!(halfTan > 0.0f) || !std::isfinite(halfTan) || aspect == 0.0f || depth == 0.0f) return identity;
    float f = 1.0f / halfTan;
    Matrix4x4 r = zero;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 with w = 1, and z = 3
    // gives 3 with w = 3, so the divide yields -1 and +1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    float width = right - left;
    float height = top - bottom;
    float depth = farPlane - nearPlane;
    // Only empty ranges are rejected. Swapped bounds pass and flip their axis: bottom 600 and top
    // 0 send y = 0 to +1 and y = 600 to -1.
    if (width == 0.0f || height == 0.0f || depth == 0.0f) return identity;
    Matrix4x4 r;
    r(0, 0) = 2.0f / width;
    r(1, 1) = 2.0f / height;
    r(2, 2) = 2.0f / depth;
    r(0, 3) = -(right + left) / width;
    r(1, 3) = -(top + bottom) / height;
    r(2, 3) = -(farPlane + nearPlane) / depth;
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // The inverse of T * R is R inverse * T inverse, hence the translation is applied first.
    // Normalising comes before inverting because Rotate needs a unit quaternion and Inverse
    // returns one only for unit input. An unrotated camera at z = -10 sees the origin at depth 10.
    return Rotate(Quaternion::Inverse(rotation.Normalized())) * Translate(-position);
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    // When eye equals target the look rotation is the identity, so the view only translates.
    return View(eye, Quaternion::LookRotation(target - eye, up));
}

} // namespace engine
