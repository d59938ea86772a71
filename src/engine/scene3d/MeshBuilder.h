#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene3d/Mesh.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Low-poly shapes for the map: terrain, roads, buildings, a vehicle, animal figures.
// Every shape is flat-coloured per face, centred on x and z and standing on y = 0 unless
// said otherwise, with faces wound to face outwards.
//
// The static makers build a whole mesh; an instance accumulates parts (each placed with a
// matrix) and Build()s one mesh from them, so a model of many pieces draws as one.
class MeshBuilder {
public:
    struct TerrainSettings {
        int CellsX = 64;
        int CellsZ = 64;
        float CellSize = 1.0f;
        // World position of the grid's (0, 0) corner; the grid grows along +x and +z.
        Vector3 Origin;
        // Height at a world (x, z); flat when empty.
        std::function<float(float x, float z)> Height;
        // Face colour from the face's mean height and its slope (0 flat .. 1 vertical);
        // grass light when empty.
        std::function<Color32(float height, float slope)> ColorAt;
    };

    struct RoadSettings {
        float Width = 1.0f;
        // Width of each edge band, outside Width; 0 for none.
        float EdgeWidth = 0.12f;
        Color32 Color{0xD9, 0xC9, 0xA3, 255};
        Color32 EdgeColor{0xB8, 0xA5, 0x7E, 255};
        // Raised this much above the points (or the ground) so the ground does not show through.
        float Lift = 0.04f;
        // When set, the strip is draped over it: y comes from the ground, sampled every Step.
        std::function<float(float x, float z)> Ground;
        float Step = 0.5f;
    };

    static std::shared_ptr<Mesh> Terrain(const TerrainSettings& settings);
    // A strip along the polyline (only x and z of the points matter when Ground is set).
    static std::shared_ptr<Mesh> Road(const std::vector<Vector3>& points, const RoadSettings& settings);
    // Centred on the origin (this one does not stand on y = 0).
    static std::shared_ptr<Mesh> Box(Vector3 size, Color32 color);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, Color32 color);
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments, Color32 color);
    // Centred on the origin; rings >= 2 bands from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings, Color32 color);
    // A gable roof: a triangular prism with its ridge along x, size.y high.
    static std::shared_ptr<Mesh> GableRoof(Vector3 size, Color32 color);
    // A flat disc on y = 0 facing up (ponds, shadows, marker plates).
    static std::shared_ptr<Mesh> Disc(float radius, int segments, Color32 color);
    // A copy with every vertex moved by the matrix; faces stay outward under mirroring.
    static std::shared_ptr<Mesh> Transformed(const Mesh& mesh, const Matrix4x4& transform);
    // The same surface with every triangle split into four until no edge is longer
    // than maxEdge (at most 6 rounds), each keeping its face's colour and winding. The
    // painter's sort orders triangles by their middle: big faces next to small ones
    // (a wall and its door) sort right only when both are small.
    static std::shared_ptr<Mesh> Refined(const Mesh& mesh, float maxEdge);

    // Accumulating: add parts, then Build.
    void Add(const Mesh& mesh, const Matrix4x4& transform = Matrix4x4::identity);
    void Add(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& transform = Matrix4x4::identity) {
        if (mesh) Add(*mesh, transform);
    }
    // A box of the given size with its middle at centre.
    void AddBox(Vector3 size, Vector3 centre, Color32 color) { Add(Box(size, color), Matrix4x4::Translate(centre)); }
    int AddVertex(Vector3 position);
    // Corners wound clockwise seen from the front.
    void AddTriangle(int a, int b, int c, Color32 color);
    // a, b, c, d around the quad, clockwise seen from the front.
    void AddQuad(int a, int b, int c, int d, Color32 color);
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_faceColors.size()); }
    std::shared_ptr<Mesh> Build(std::string name = {}) const;

    // One mesh from several, each placed with its matrix.
    static std::shared_ptr<Mesh> Combine(const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& parts);

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Color32> _faceColors;
};

} // namespace engine
