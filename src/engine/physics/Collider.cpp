/*
 * Keeps one shared list of enabled colliders for ray casts to walk, and turns each object's
 * Transform into the matrix and normals that the shapes work with.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"

#include <algorithm>

namespace engine {

std::vector<Collider*>& Collider::Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

void Collider::OnEnable() {
    auto& colliders = Registry();
    // The search keeps a collider from being listed twice, which would make RaycastAll report it
    // twice.
    if (std::find(colliders.begin(), colliders.end(), this) == colliders.end()) colliders.push_back(this);
}

void Collider::OnDisable() {
    auto& colliders = Registry();
    colliders.erase(std::remove(colliders.begin(), colliders.end(), this), colliders.end());
}

int Collider::Layer() const { return GetSceneObject().Layer; }

const Transform* Collider::GetTransform() const { return GetSceneObject().GetComponent<Transform>(); }

Matrix4x4 Collider::LocalToWorld() const {
    const Transform* transform = GetTransform();
    return transform ? transform->LocalToWorldMatrix() : Matrix4x4::identity;
}

Vector3 Collider::NormalToWorld(const Matrix4x4& worldToLocal, Vector3 n) {
    // Normals go through the inverse transpose, so they stay perpendicular under scaling.
    const Matrix4x4& m = worldToLocal;
    // Row and column are swapped to apply the transpose. With a scale of (2, 1, 1) the inverse
    // holds 0.5, 1, 1, so (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    return Vector3{m(0, 0) * n.x + m(1, 0) * n.y + m(2, 0) * n.z, m(0, 1) * n.x + m(1, 1) * n.y + m(2, 1) * n.z,
                   m(0, 2) * n.x + m(1, 2) * n.y + m(2, 2) * n.z}
        .Normalized();
}

} // namespace engine
