#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/scene3d/Ray.h"

#include <algorithm>
#include <cmath>

namespace engine {

// An axis-aligned box, kept as its corners. A default Bounds is empty (Min > Max) until
// something is encapsulated.
struct Bounds {
    Vector3 Min{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 Max{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};

    constexpr Bounds() = default;
    static Bounds FromCenterSize(Vector3 center, Vector3 size) {
        Bounds b;
        b.Min = center - size * 0.5f;
        b.Max = center + size * 0.5f;
        return b;
    }

    bool IsEmpty() const { return !(Min.x <= Max.x && Min.y <= Max.y && Min.z <= Max.z); }
    Vector3 Center() const { return (Min + Max) * 0.5f; }
    Vector3 Size() const { return IsEmpty() ? Vector3::zero : Max - Min; }
    Vector3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(Vector3 p) {
        Min = Vector3::Min(Min, p);
        Max = Vector3::Max(Max, p);
    }
    void Encapsulate(const Bounds& other) {
        if (other.IsEmpty()) return;
        Encapsulate(other.Min);
        Encapsulate(other.Max);
    }
    bool Contains(Vector3 p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y && p.z >= Min.z && p.z <= Max.z;
    }

    // The box around this box's eight corners after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const {
        if (IsEmpty()) return {};
        Bounds out;
        for (int i = 0; i < 8; ++i)
            out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? Max.x : Min.x, i & 2 ? Max.y : Min.y, i & 4 ? Max.z : Min.z}));
        return out;
    }

    // Slab test with a precomputed reciprocal direction; tMin/tMax bound the interval
    // searched and are narrowed to the part inside the box.
    bool IntersectRay(Vector3 origin, Vector3 inverseDirection, float& tMin, float& tMax) const {
        for (int axis = 0; axis < 3; ++axis) {
            float o = axis == 0 ? origin.x : axis == 1 ? origin.y : origin.z;
            float inv = axis == 0 ? inverseDirection.x : axis == 1 ? inverseDirection.y : inverseDirection.z;
            float lo = axis == 0 ? Min.x : axis == 1 ? Min.y : Min.z;
            float hi = axis == 0 ? Max.x : axis == 1 ? Max.y : Max.z;
            float t0 = (lo - o) * inv;
            float t1 = (hi - o) * inv;
            // NOTE: 0 * inf gives NaN for a ray lying in a slab face; the comparisons below
            // then keep the old interval, which counts the face as inside.
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > tMin) tMin = t0;
            if (t1 < tMax) tMax = t1;
            if (tMin > tMax) return false;
        }
        return true;
    }
};

} // namespace engine
