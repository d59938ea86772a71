#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

// A 4x4 float matrix, column-major (m[column * 4 + row]), acting on column vectors:
// (A * B) * p applies B first. Transforms are T * R * S.
//
// Camera convention: view space is left-handed like the world (x right, y up, the camera
// looks down +z). Perspective and Orthographic map the visible volume to clip space whose
// normalised device coordinates (after dividing by w) run -1..1 on every axis: x -1 left to
// +1 right, y -1 bottom to +1 top (y up: flip it for screen pixels), z -1 at the near plane
// to +1 at the far plane. A perspective clip w is the view-space depth z.
//
// NOTE: a default-constructed Matrix4x4 is the identity.
struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    // row and column must be 0..3.
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr Vector4 GetColumn(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int column, Vector4 v) {
        m[column * 4] = v.x;
        m[column * 4 + 1] = v.y;
        m[column * 4 + 2] = v.z;
        m[column * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, Vector4 v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(row, k) * b(k, c);
                r(row, c) = sum;
            }
        return r;
    }
    constexpr Vector4 operator*(Vector4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
    constexpr bool operator==(const Matrix4x4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }

    // A point through the full matrix with the perspective divide (skipped when w is 0).
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4{p, 1.0f};
        if (r.w == 0.0f) return r.ToVector3();
        return r.ToVector3() / r.w;
    }
    // A point through an affine matrix (bottom row ignored): faster, no divide.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // A direction: rotation and scale, no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c)
                r(row, c) = (*this)(c, row);
        return r;
    }
    static constexpr Matrix4x4 Transpose(const Matrix4x4& a) { return a.Transpose(); }
    float Determinant() const;
    // False (and out untouched) when the matrix is singular or not finite.
    bool TryInverse(Matrix4x4& out) const;
    // The general inverse; a singular matrix gives Matrix4x4::zero.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.Inverse(); }

    // The parts of a T * R * S matrix.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Vector3 LossyScale() const;
    Quaternion Rotation() const;

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    // Assumes a unit quaternion.
    static Matrix4x4 Rotate(Quaternion q);
    // Scale first, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    // Vertical field of view in degrees, aspect = width / height; see the convention above.
    // Degenerate arguments (near == far, aspect 0, fov 0 or 180) give the identity.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);
    // World to view for a camera at position with the given rotation (the inverse of its
    // rigid transform).
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    // World to view for a camera at eye looking at target, keeping up as close to up as it can.
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up);

    static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
        for (int i = 0; i < 16; ++i)
            if (Mathf::Abs(a.m[i] - b.m[i]) > tolerance) return false;
        return true;
    }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

} // namespace engine
