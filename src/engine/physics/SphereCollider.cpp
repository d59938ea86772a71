/*
 * Intersects rays with a sphere directly in world space, using a centre and radius that are worked
 * out from the Transform on each call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 SphereCollider::WorldCenter() const { return LocalToWorld().MultiplyPoint3x4(Center); }

float SphereCollider::WorldRadius() const {
    Vector3 scale = LocalToWorld().LossyScale();
    // Absolute values keep mirrored scales usable: radius 0.5 under scale (1, -3, 2) gives 1.5.
    return std::fabs(Radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

Bounds SphereCollider::WorldBounds() const {
    float r = WorldRadius();
    return Bounds::FromCenterSize(WorldCenter(), Vector3::one * (2.0f * r));
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 centre = WorldCenter();
    float radius = WorldRadius();
    if (!(radius > 0.0f)) return false;
    Vector3 offset = ray.Origin - centre;
    float c = offset.SqrMagnitude() - radius * radius;
    // Zero or less means the origin is inside or on the surface.
    if (c <= 0.0f) return false;
    float b = Vector3::Dot(offset, ray.Direction);
    if (b > 0.0f) return false;
    // Solves t * t + 2bt + c = 0, which relies on a unit direction. From 3 units before the centre
    // of a unit sphere, b = -3 and c = 8, so the discriminant is 1 and t = 2.
    float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance) return false;
    hit.Distance = t;
    hit.Point = ray.GetPoint(t);
    hit.Normal = (hit.Point - centre).Normalized();
    hit.TriangleIndex = -1;
    return true;
}

} // namespace engine
