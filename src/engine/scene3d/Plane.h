#pragma once

#include "engine/scene3d/Ray.h"

#include <cmath>

namespace engine {

// The plane of points p with Dot(Normal, p) + Distance == 0.
struct Plane {
    Vector3 Normal = Vector3::up;
    float Distance = 0.0f;

    constexpr Plane() = default;
    // Through point, facing normal (normalised here; a zero normal gives up).
    Plane(Vector3 normal, Vector3 point) {
        Normal = normal.SqrMagnitude() > 0.0f ? normal.Normalized() : Vector3::up;
        Distance = -Vector3::Dot(Normal, point);
    }

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(Normal, point) + Distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - Normal * GetDistanceToPoint(point); }

    // Distance along the (normalised) ray to the plane. False for a ray parallel to the
    // plane or one that meets it behind its origin; enter is 0 for a parallel ray and the
    // negative distance for one pointing away.
    bool Raycast(const Ray& ray, float& enter) const {
        Vector3 direction = ray.Direction.Normalized();
        float denominator = Vector3::Dot(Normal, direction);
        float numerator = -GetDistanceToPoint(ray.Origin);
        if (std::fabs(denominator) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = numerator / denominator;
        return enter > 0.0f;
    }
};

} // namespace engine
