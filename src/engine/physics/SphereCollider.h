#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around Center (local), its radius scaled by the largest axis of the world scale:
// it stays round under non-uniform scale. A ray starting inside does not hit it.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = Vector3::zero) : Center(center), Radius(radius) {}

    Vector3 Center;
    float Radius = 0.5f;

    Vector3 WorldCenter() const;
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

} // namespace engine
