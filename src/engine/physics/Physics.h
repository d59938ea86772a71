#pragma once

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene3d/Ray.h"

#include <vector>

namespace engine {

// Ray casts against the active, enabled colliders of every loaded scene.
// A ray with a zero or non-finite direction, or a negative or NaN length, hits nothing.
class Physics {
public:
    static constexpr int ALL_LAYERS = PhysicsLayers::ALL_LAYERS;

    // The nearest hit within maxDistance on a layer in layerMask. On a miss hit is reset
    // to an empty RaycastHit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = ALL_LAYERS);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = ALL_LAYERS);
    // The nearest hit of each collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = ALL_LAYERS);
};

} // namespace engine
