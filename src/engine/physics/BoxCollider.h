#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local frame, so it turns and scales with the Transform.
// A ray starting inside the box does not hit it.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = Vector3::zero) : Center(center), Size(size) {}

    Vector3 Center;
    Vector3 Size = Vector3::one;

    Bounds WorldBounds() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

} // namespace engine
