#pragma once

#include "engine/scene3d/Bounds.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;

// A bounding volume tree over a mesh's triangles, in the mesh's own space, for ray casts.
// Built once per mesh version; a cast visits the nearer child first and stops at the
// nearest hit.
class TriangleBvh {
public:
    struct Hit {
        float Distance = 0.0f;
        int Triangle = -1;
        // Unnormalised geometric normal of the triangle as wound.
        Vector3 Normal;
    };

    void Build(const Mesh& mesh);
    void Clear();
    bool Empty() const { return _nodes.empty(); }
    const Bounds& RootBounds() const { return _rootBounds; }

    // Nearest triangle (either side) along origin + t * direction for t in [0, maxDistance];
    // direction need not be unit (t is then in its units).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, Hit& hit) const;

private:
    struct Node {
        Bounds Box;
        // Leaf: first triangle in _order and count; inner: index of the left child (the
        // right one follows it) and count 0.
        int First = 0;
        int Count = 0;
    };
    struct Tri {
        Vector3 A, Edge1, Edge2;
    };
    void BuildNode(int nodeIndex, int first, int count, std::vector<Vector3>& centroids, int depth);

    std::vector<Node> _nodes;
    std::vector<int> _order;
    std::vector<Tri> _tris;
    Bounds _rootBounds;
};

} // namespace engine
