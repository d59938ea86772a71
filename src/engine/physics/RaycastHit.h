#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;

// Where a ray met a collider. A cast that hits nothing leaves it all zero and empty.
struct RaycastHit {
    Vector3 Point;
    // Unit surface normal at Point, on the side the surface faces.
    Vector3 Normal;
    // Along the ray from its origin, in world units.
    float Distance = 0.0f;
    Ref<engine::Collider> Collider;
    Ref<engine::SceneObject> SceneObject;
    // The mesh triangle hit, for mesh colliders; -1 otherwise.
    int TriangleIndex = -1;
};

} // namespace engine
