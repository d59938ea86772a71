/*
 * Tests a ray against the box in local space, where its faces line up with the axes, by
 * intersecting the ray's spans between each pair of opposite faces. The hit is then given in world
 * space.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

Bounds BoxCollider::WorldBounds() const {
    return Bounds::FromCenterSize(Center, Size).Transformed(LocalToWorld());
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Matrix4x4 toLocal;
    // A transform that flattens the box, such as zero scale on an axis, has no inverse and counts
    // as a miss.
    if (!LocalToWorld().TryInverse(toLocal)) return false;
    // Not normalised: a local point at parameter t is the world point at distance t.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.Origin);
    Vector3 direction = toLocal.MultiplyVector(ray.Direction);
    Vector3 half = Vector3{std::fabs(Size.x), std::fabs(Size.y), std::fabs(Size.z)} * 0.5f;
    Vector3 lo = Center - half, hi = Center + half;
    float enter = -Mathf::Infinity, exit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it misses unless it starts between
        // them; this also avoids dividing by zero.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t0 = (l[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        float sign = -1.0f; // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The ray is inside only after entering all three spans, so the latest entry wins and
        // decides the normal.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    // A negative entry means the ray starts inside the box or beyond it, and neither is a hit.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    Vector3 localNormal;
    (enterAxis == 0 ? localNormal.x : enterAxis == 1 ? localNormal.y : localNormal.z) = enterSign;
    hit.Distance = enter;
    hit.Point = ray.GetPoint(enter);
    hit.Normal = NormalToWorld(toLocal, localNormal);
    hit.TriangleIndex = -1;
    return true;
}

} // namespace engine
