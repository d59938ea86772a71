/*
 * Stores mesh data and keeps its indices, bounds and version consistent as it is edited. Vertices
 * go in before triangles, because indices are checked against the current vertex count. Each edit
 * ends by taking a new version number.
 */
#include "engine/scene3d/Mesh.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {

// Versions come from one counter so that a mesh replaced by another never repeats one.
std::uint64_t NextVersion() {
    // The increment comes first, so the first number handed out is 1 and 0 is left for a mesh that
    // was never edited.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

void Mesh::Touch() { _version = NextVersion(); }

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    _bounds = {};
    for (const Vector3& v : _vertices) _bounds.Encapsulate(v);
    int count = VertexCount();
    // Only the upper limit needs testing, since SetTriangles has already rejected negative
    // indices.
    for (int index : _triangles)
        if (index >= count) {
            Log::Warning("Mesh " + Name + ": fewer vertices than its triangles use; triangles dropped");
            _triangles.clear();
            break;
        }
    Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    int count = VertexCount();
    // Rounds down to complete triangles: 8 indices give 6, and the last two are ignored.
    size_t whole = triangles.size() / 3 * 3;
    bool dropped = whole != triangles.size();
    size_t kept = 0;
    for (size_t t = 0; t < whole; t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            dropped = true;
            continue;
        }
        // Valid triangles are packed towards the front in place. kept never passes t, so no unread
        // index is overwritten.
        triangles[kept++] = a;
        triangles[kept++] = b;
        triangles[kept++] = c;
    }
    triangles.resize(kept);
    if (dropped) Log::Warning("Mesh " + Name + ": triangles with indices outside its vertices were dropped");
    _triangles = std::move(triangles);
    Touch();
}

void Mesh::SetColors(std::vector<Color32> colors) {
    // The count is not checked here; colours that do not match the vertex count are simply not
    // used by CornerColor.
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetFaceColors(std::vector<Color32> colors) {
    _faceColors = std::move(colors);
    Touch();
}

void Mesh::Clear() {
    _vertices.clear();
    _triangles.clear();
    _colors.clear();
    _faceColors.clear();
    _bounds = {};
    Touch();
}

Color32 Mesh::CornerColor(int triangle, int corner) const {
    // The corner plays no part for face colours. The triangle number is not range-checked, so it
    // must be below TriangleCount().
    if (HasFaceColors()) return _faceColors[static_cast<size_t>(triangle)];
    if (HasVertexColors()) return _colors[static_cast<size_t>(_triangles[static_cast<size_t>(triangle) * 3 + corner])];
    return {255, 255, 255, 255};
}

} // namespace engine
