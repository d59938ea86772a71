#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene3d/Bounds.h"
#include "engine/scene3d/Ray.h"

#include <vector>

namespace engine {

class Transform;

// A shape that rays can hit, placed by its object's Transform (none: the identity) and
// on its object's physics layer. Only active and enabled colliders take part.
class Collider : public Component {
public:
    int Layer() const;
    // The world box around the shape (empty when it has nothing to hit).
    virtual Bounds WorldBounds() const = 0;
    // Nearest hit of a ray with unit direction within maxDistance. Fills Point, Normal,
    // Distance and TriangleIndex only; the caller adds the collider and object.
    virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    // Active and enabled colliders, in the order they were enabled.
    static const std::vector<Collider*>& All() { return Registry(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    const Transform* GetTransform() const;
    // The transform's matrix, or the identity without one.
    Matrix4x4 LocalToWorld() const;
    // A local surface normal as a unit world normal, given the inverse of LocalToWorld.
    static Vector3 NormalToWorld(const Matrix4x4& worldToLocal, Vector3 localNormal);

private:
    static std::vector<Collider*>& Registry();
};

} // namespace engine
