/*
 * Builds a binary tree of boxes over a mesh's triangles and searches it for the nearest ray hit.
 * Build copies the triangles into a corner and two edges, then BuildNode sorts index ranges of
 * _order into nodes, leaving the triangles themselves in mesh order. Raycast walks the nodes with
 * its own stack and reports that mesh index. The tree holds copies, so a changed mesh needs a new
 * Build.
 */
#include "engine/physics/TriangleBvh.h"

#include "engine/scene3d/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int LEAF_SIZE = 4;
// Also bounds the stack in Raycast: each level adds at most one waiting node, so no more than 49
// entries are held.
constexpr int MAX_DEPTH = 48;

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

void TriangleBvh::Clear() {
    _nodes.clear();
    _order.clear();
    _tris.clear();
    _rootBounds = {};
}

void TriangleBvh::Build(const Mesh& mesh) {
    Clear();
    int count = mesh.TriangleCount();
    if (count == 0) return;
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Triangles();
    _tris.resize(static_cast<size_t>(count));
    std::vector<Vector3> centroids(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) {
        Vector3 a = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3])];
        Vector3 b = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 1])];
        Vector3 c = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 2])];
        _tris[static_cast<size_t>(t)] = {a, b - a, c - a};
        // Centroids only steer the splits, so they are dropped once the build ends.
        centroids[static_cast<size_t>(t)] = (a + b + c) / 3.0f;
    }
    _order.resize(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) _order[static_cast<size_t>(t)] = t;
    // Only an estimate: 10 triangles reserve 5 nodes but split into 5 + 5 and then 2 + 3 twice,
    // which makes 7.
    _nodes.reserve(static_cast<size_t>(count / LEAF_SIZE * 2 + 1));
    _nodes.emplace_back();
    BuildNode(0, 0, count, centroids, 0);
    _rootBounds = _nodes.front().Box;
}

// Covers _order[first, first + count) and reorders only that range, so the ranges of sibling nodes
// never overlap.
void TriangleBvh::BuildNode(int nodeIndex, int first, int count, std::vector<Vector3>& centroids, int depth) {
    Bounds box, centreBox;
    for (int i = first; i < first + count; ++i) {
        int triangle = _order[static_cast<size_t>(i)];
        const Tri& tri = _tris[static_cast<size_t>(triangle)];
        box.Encapsulate(tri.A);
        box.Encapsulate(tri.A + tri.Edge1);
        box.Encapsulate(tri.A + tri.Edge2);
        centreBox.Encapsulate(centroids[static_cast<size_t>(triangle)]);
    }
    Node& node = _nodes[static_cast<size_t>(nodeIndex)];
    node.Box = box;
    Vector3 spread = centreBox.Size();
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Zero spread means all centres coincide and no split could separate them, so such a leaf may
    // exceed LEAF_SIZE. A leaf's count is always above zero, which is how Raycast tells it from an
    // inner node.
    if (count <= LEAF_SIZE || depth >= MAX_DEPTH || Axis(spread, axis) <= 0.0f) {
        node.First = first;
        node.Count = count;
        return;
    }
    // Median split along the widest spread of centres: balanced, and quick enough to build
    // that a changed mesh can be rebuilt on the next cast.
    int half = count / 2;
    auto begin = _order.begin() + first;
    // Only partitions around the median, which is cheaper than a full sort. Five triangles become
    // 2 and 3, so neither side is ever empty.
    std::nth_element(begin, begin + half, begin + count, [&](int a, int b) {
        return Axis(centroids[static_cast<size_t>(a)], axis) < Axis(centroids[static_cast<size_t>(b)], axis);
    });
    int left = static_cast<int>(_nodes.size());
    node.First = left;
    node.Count = 0;
    // NOTE: node is not used past this point: growing _nodes may move it.
    _nodes.emplace_back();
    _nodes.emplace_back();
    BuildNode(left, first, half, centroids, depth + 1);
    BuildNode(left + 1, first + half, count - half, centroids, depth + 1);
}

bool TriangleBvh::Raycast(Vector3 origin, Vector3 direction, float maxDistance, Hit& hit) const {
    if (_nodes.empty()) return false;
    Vector3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    float best = maxDistance;
    int bestTriangle = -1;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[static_cast<size_t>(stack[--top])];
        // Limiting the box test to best skips nodes pushed before a nearer hit was found.
        float t0 = 0.0f, t1 = best;
        if (!node.Box.IntersectRay(origin, inverse, t0, t1)) continue;
        if (node.Count > 0) {
            for (int i = node.First; i < node.First + node.Count; ++i) {
                int triangle = _order[static_cast<size_t>(i)];
                const Tri& tri = _tris[static_cast<size_t>(triangle)];
                // Moller-Trumbore, both sides.
                Vector3 p = Vector3::Cross(direction, tri.Edge2);
                float det = Vector3::Dot(tri.Edge1, p);
                // A determinant near zero means the ray runs parallel to the triangle or the
                // triangle has no area. Either sign passes, which is what makes both sides count.
                if (std::fabs(det) < 1e-12f) continue;
                float invDet = 1.0f / det;
                Vector3 s = origin - tri.A;
                // For corner (0, 0, 0), edges (1, 0, 0) and (0, 1, 0), and a ray from (0.25, 0.25,
                // -2) along +z, det is -1, u and v are 0.25 and t is 2.
                float u = Vector3::Dot(s, p) * invDet;
                if (u < 0.0f || u > 1.0f) continue;
                Vector3 q = Vector3::Cross(s, tri.Edge1);
                float v = Vector3::Dot(direction, q) * invDet;
                if (v < 0.0f || u + v > 1.0f) continue;
                float t = Vector3::Dot(tri.Edge2, q) * invDet;
                // Includes best itself, so a hit at exactly maxDistance counts; on a tie the
                // triangle tested later wins.
                if (t >= 0.0f && t <= best) {
                    best = t;
                    bestTriangle = triangle;
                }
            }
            continue;
        }
        // Push the farther child first so the nearer one is searched first.
        int left = node.First, right = node.First + 1;
        float leftNear = 0.0f, leftFar = best, rightNear = 0.0f, rightFar = best;
        bool hitLeft = _nodes[static_cast<size_t>(left)].Box.IntersectRay(origin, inverse, leftNear, leftFar);
        bool hitRight = _nodes[static_cast<size_t>(right)].Box.IntersectRay(origin, inverse, rightNear, rightFar);
        if (top + 2 > 128) continue;
        if (hitLeft && hitRight) {
            if (leftNear <= rightNear) {
                stack[top++] = right;
                stack[top++] = left;
            } else {
                stack[top++] = left;
                stack[top++] = right;
            }
        } else if (hitLeft) {
            stack[top++] = left;
        } else if (hitRight) {
            stack[top++] = right;
        }
    }
    if (bestTriangle < 0) return false;
    const Tri& tri = _tris[static_cast<size_t>(bestTriangle)];
    hit.Distance = best;
    hit.Triangle = bestTriangle;
    // Follows the winding whichever side was hit, and its length depends on the triangle's size;
    // MeshCollider normalises it when converting to world space.
    hit.Normal = Vector3::Cross(tri.Edge1, tri.Edge2);
    return true;
}

} // namespace engine
