#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/scene3d/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Triangles over shared vertices, in the object's local space. A triangle's front face
// winds clockwise seen from the front (left-handed world); the back is culled when drawn.
//
// Colour comes per face when FaceColors matches the triangle count, else per vertex when
// Colors matches the vertex count, else white.
// NOTE: indices are checked when set, so everything that reads a Mesh may trust them.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Name(std::move(name)) {}

    std::string Name;

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    // Triangle corner indices, three per triangle.
    const std::vector<int>& Triangles() const { return _triangles; }
    const std::vector<Color32>& Colors() const { return _colors; }
    const std::vector<Color32>& FaceColors() const { return _faceColors; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }
    bool HasFaceColors() const { return !_faceColors.empty() && _faceColors.size() == _triangles.size() / 3; }
    bool HasVertexColors() const { return !_colors.empty() && _colors.size() == _vertices.size(); }

    // Setting fewer vertices than the triangles use drops the triangles (with a warning).
    void SetVertices(std::vector<Vector3> vertices);
    // A trailing partial triangle or an index outside the vertices drops the triangles that
    // are wrong (with a warning), keeping the rest.
    void SetTriangles(std::vector<int> triangles);
    void SetColors(std::vector<Color32> colors);
    void SetFaceColors(std::vector<Color32> colors);
    void Clear();

    // Local bounds of the vertices, kept up to date by SetVertices.
    const engine::Bounds& Bounds() const { return _bounds; }
    // Changes with every edit, so caches built from the mesh (colliders) can tell.
    std::uint64_t Version() const { return _version; }

    // The colour of triangle t's corner k (0..2) as the rules above choose it.
    Color32 CornerColor(int triangle, int corner) const;

private:
    void Touch();

    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Color32> _colors;
    std::vector<Color32> _faceColors;
    engine::Bounds _bounds;
    std::uint64_t _version = 0;
};

} // namespace engine
