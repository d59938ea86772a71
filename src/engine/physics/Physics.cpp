/*
 * Answers ray casts by testing every enabled collider in turn, without a spatial index over the
 * scene. Prepare normalises the ray, ForEachCandidate filters by layer and world box, and the
 * visitor runs the exact shape test. Raycast shrinks its reach with each hit it accepts, while
 * RaycastAll keeps the full reach and sorts at the end.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The ray with a unit direction, or false when it cannot be cast.
bool Prepare(const Ray& ray, float maxDistance, Ray& out) {
    // Written as a negated comparison so that NaN fails too; infinity passes and means an
    // unlimited ray.
    if (!(maxDistance >= 0.0f) || !Finite(ray.Origin) || !Finite(ray.Direction)) return false;
    float length = ray.Direction.Magnitude();
    // Very large finite components can overflow the length to infinity, so it is checked again
    // here.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    out = {ray.Origin, ray.Direction / length};
    return true;
}

bool OnMask(const Collider& collider, int layerMask) {
    int bit = PhysicsLayers::LayerBit(collider.Layer());
    // Compared with zero, not tested for being positive, because layer 31 is the sign bit. A layer
    // outside 0..31 gives 0 and matches no mask, not even ALL_LAYERS.
    return (bit & layerMask) != 0;
}

// Visits each collider the ray may meet; the world box check is cheap next to a shape test.
template <class Visit> void ForEachCandidate(const Ray& ray, float maxDistance, int layerMask, Visit&& visit) {
    Vector3 inverse{1.0f / ray.Direction.x, 1.0f / ray.Direction.y, 1.0f / ray.Direction.z};
    // NOTE: shape tests never enable or disable colliders, so the registry holds still here.
    const std::vector<Collider*>& colliders = Collider::All();
    for (Collider* collider : colliders) {
        if (!collider->IsActiveAndEnabled() || !OnMask(*collider, layerMask)) continue;
        Bounds box = collider->WorldBounds();
        if (box.IsEmpty()) continue;
        float t0 = 0.0f, t1 = maxDistance;
        if (!box.IntersectRay(ray.Origin, inverse, t0, t1)) continue;
        visit(*collider, t0);
    }
}

void Complete(RaycastHit& hit, Collider& collider) {
    hit.Collider = &collider;
    hit.SceneObject = &collider.GetSceneObject();
}

} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    Ray unit;
    if (!Prepare(ray, maxDistance, unit)) return false;
    float best = maxDistance;
    bool found = false;
    ForEachCandidate(unit, maxDistance, layerMask, [&](Collider& collider, float boxEnter) {
        // With a best hit at 5, a box entered at 7 cannot hold anything nearer.
        if (boxEnter > best) return;
        RaycastHit candidate;
        if (!collider.RaycastShape(unit, best, candidate)) return;
        // On a tie the collider enabled first wins. The found check lets a first hit at exactly
        // maxDistance count, since best still equals maxDistance then.
        if (found && candidate.Distance >= best) return;
        best = candidate.Distance;
        Complete(candidate, collider);
        hit = candidate;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Ray unit;
    if (!Prepare(ray, maxDistance, unit)) return hits;
    ForEachCandidate(unit, maxDistance, layerMask, [&](Collider& collider, float) {
        RaycastHit candidate;
        if (!collider.RaycastShape(unit, maxDistance, candidate)) return;
        Complete(candidate, collider);
        hits.push_back(candidate);
    });
    // Stable, so hits at equal distance stay in the order the colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

} // namespace engine
