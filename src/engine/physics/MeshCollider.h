#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleBvh.h"

#include <cstdint>
#include <memory>

namespace engine {

class Mesh;

// Triangles of a mesh, placed by the Transform. Both sides of a triangle are hit; the
// normal is the triangle's front face. The search tree is built on the first cast and
// rebuilt when the mesh (or its contents) changes.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<engine::Mesh> mesh) : Mesh(std::move(mesh)) {}

    // When empty, the mesh of a MeshRenderer on the same object is used.
    std::shared_ptr<engine::Mesh> Mesh;

    const engine::Mesh* UsedMesh() const;
    Bounds WorldBounds() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    const TriangleBvh& Tree() const;

    mutable TriangleBvh _tree;
    mutable const engine::Mesh* _builtFrom = nullptr;
    mutable std::uint64_t _builtVersion = 0;
};

} // namespace engine
