/*
 * Casts rays at a mesh by moving the ray into mesh space and searching a triangle tree kept
 * between casts. RaycastShape gets the tree through Tree, which compares the mesh in use with the
 * one last built, then maps the result back to the world. WorldBounds reads the mesh directly, so
 * a ray that misses the box causes no build.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

const engine::Mesh* MeshCollider::UsedMesh() const {
    if (Mesh) return Mesh.get();
    if (auto* renderer = GetSceneObject().GetComponent<MeshRenderer>()) return renderer->Mesh.get();
    return nullptr;
}

const TriangleBvh& MeshCollider::Tree() const {
    const engine::Mesh* mesh = UsedMesh();
    if (!mesh) {
        _tree.Clear();
        _builtFrom = nullptr;
        return _tree;
    }
    // NOTE: versions are unique across meshes, so a new mesh at a freed address still rebuilds.
    if (mesh != _builtFrom || mesh->Version() != _builtVersion) {
        _tree.Build(*mesh);
        _builtFrom = mesh;
        _builtVersion = mesh->Version();
    }
    return _tree;
}

Bounds MeshCollider::WorldBounds() const {
    const engine::Mesh* mesh = UsedMesh();
    if (!mesh || mesh->TriangleCount() == 0) return {};
    return mesh->Bounds().Transformed(LocalToWorld());
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const TriangleBvh& tree = Tree();
    if (tree.Empty()) return false;
    Matrix4x4 toLocal;
    // A matrix without an inverse, such as one with a zero scale on an axis, counts as a miss.
    if (!LocalToWorld().TryInverse(toLocal)) return false;
    // Not normalised: the local parameter stays the world distance.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.Origin);
    // Under a scale of 2, direction (1, 0, 0) becomes (0.5, 0, 0); a triangle at local x = 3 is
    // then met at t = 6, its world distance.
    Vector3 direction = toLocal.MultiplyVector(ray.Direction);
    TriangleBvh::Hit found;
    if (!tree.Raycast(origin, direction, maxDistance, found)) return false;
    hit.Distance = found.Distance;
    hit.Point = ray.GetPoint(found.Distance);
    hit.Normal = NormalToWorld(toLocal, found.Normal);
    hit.TriangleIndex = found.Triangle;
    return true;
}

} // namespace engine
