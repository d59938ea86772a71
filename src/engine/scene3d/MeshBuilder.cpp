/*
 * Generates meshes: terrain grids, roads and simple solids, plus merged, transformed and
 * subdivided copies of existing meshes. Each generator collects vertices, indices and one colour
 * per triangle in a builder, then Build turns them into a Mesh. Solids go through a helper that
 * orients triangles away from an interior point, and roads and discs orient theirs upwards, so
 * their corner lists need not be in winding order. Terrain and the plain AddTriangle and AddQuad
 * calls rely on the order they are given.
 */
#include "engine/scene3d/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr Color32 GRASS_LIGHT{0x8C, 0xCB, 0x5E, 255};

// Not normalized: the length is twice the triangle's area, and a triangle with no area gives zero.
// With corners at the origin, +z and +x, in that order, the result points up, which is the front
// side.
Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) { return Vector3::Cross(b - a, c - a); }

// Adds a triangle wound so that it faces along outward (convex shapes pass the direction
// from their centre; flat ones their up).
void AddFacing(MeshBuilder& builder, const std::vector<Vector3>& vertices, int a, int b, int c, Vector3 outward,
               Color32 color) {
    Vector3 normal = FaceNormal(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)],
                                vertices[static_cast<size_t>(c)]);
    // Only the sign matters, so outward need not be a unit vector. A zero dot product keeps the
    // corners in the given order.
    if (Vector3::Dot(normal, outward) < 0.0f)
        builder.AddTriangle(a, c, b, color);
    else
        builder.AddTriangle(a, b, c, color);
}

// A convex shape from its vertices: every triangle faces away from centre.
class ConvexBuilder {
public:
    // The centre must lie strictly inside the shape, or some faces could be turned inwards.
    explicit ConvexBuilder(Vector3 centre) : _centre(centre) {}
    int Vertex(Vector3 p) {
        // Positions are kept here as well as in the builder, and both lists grow together, so an
        // index returned by the builder is valid in either.
        _positions.push_back(p);
        return _builder.AddVertex(p);
    }
    void Triangle(int a, int b, int c, Color32 color) {
        Vector3 mid = (_positions[static_cast<size_t>(a)] + _positions[static_cast<size_t>(b)] +
                       _positions[static_cast<size_t>(c)]) /
                      3.0f;
        // In a convex shape, the vector from an inside point to a face's middle lies on the face's
        // outer side, whichever way the corners were listed.
        AddFacing(_builder, _positions, a, b, c, mid - _centre, color);
    }
    // Corners must follow the outline, in either direction. The split runs from a to c, and each
    // half is oriented separately.
    void Quad(int a, int b, int c, int d, Color32 color) {
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
    }
    std::shared_ptr<Mesh> Build(std::string name) const { return _builder.Build(std::move(name)); }

private:
    Vector3 _centre;
    MeshBuilder _builder;
    std::vector<Vector3> _positions;
};

float Slope(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = FaceNormal(a, b, c).Normalized();
    // 0 for level ground and 1 for a vertical face; a 45 degree slope gives 1 - 0.707 = 0.293. The
    // absolute value makes the winding irrelevant.
    return Mathf::Clamp01(1.0f - std::fabs(normal.y));
}

} // namespace

int MeshBuilder::AddVertex(Vector3 position) {
    _vertices.push_back(position);
    return static_cast<int>(_vertices.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, Color32 color) {
    _triangles.insert(_triangles.end(), {a, b, c});
    _faceColors.push_back(color);
}

void MeshBuilder::AddQuad(int a, int b, int c, int d, Color32 color) {
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void MeshBuilder::Add(const Mesh& mesh, const Matrix4x4& transform) {
    // Taken before any vertex is appended, because it shifts the incoming indices: with 8 vertices
    // already present, index 2 becomes 10.
    int base = VertexCount();
    for (const Vector3& v : mesh.Vertices()) _vertices.push_back(transform.MultiplyPoint3x4(v));
    // A mirroring matrix turns clockwise corners anticlockwise: swap two to keep faces out.
    bool mirrored = transform.Determinant() < 0.0f;
    const auto& triangles = mesh.Triangles();
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a = base + triangles[static_cast<size_t>(t) * 3];
        int b = base + triangles[static_cast<size_t>(t) * 3 + 1];
        int c = base + triangles[static_cast<size_t>(t) * 3 + 2];
        // The builder holds one colour per triangle, so a mesh coloured per vertex is flattened to
        // the colour of each triangle's first corner.
        Color32 color = mesh.CornerColor(t, 0);
        if (mirrored)
            AddTriangle(a, c, b, color);
        else
            AddTriangle(a, b, c, color);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // Vertices must be set first: SetTriangles checks against them and would drop every triangle
    // of a mesh that has none. The lists are copied, so the builder can be extended and built
    // again.
    mesh->SetVertices(_vertices);
    mesh->SetTriangles(_triangles);
    mesh->SetFaceColors(_faceColors);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Combine(const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& parts) {
    MeshBuilder builder;
    for (const auto& [mesh, transform] : parts) builder.Add(mesh, transform);
    return builder.Build("Combined");
}

std::shared_ptr<Mesh> MeshBuilder::Transformed(const Mesh& mesh, const Matrix4x4& transform) {
    MeshBuilder builder;
    builder.Add(mesh, transform);
    return builder.Build(mesh.Name);
}

std::shared_ptr<Mesh> MeshBuilder::Refined(const Mesh& mesh, float maxEdge) {
    MeshBuilder builder;
    // Written as a negated comparison so that NaN, as well as zero or a negative limit, gives a
    // plain copy.
    if (!(maxEdge > 0.0f)) {
        builder.Add(mesh);
        return builder.Build(mesh.Name);
    }
    // Each round halves the edges and makes four pieces, so a triangle ends as at most 4^6 = 4096
    // pieces with edges 1/64 as long. The cap bounds the work when maxEdge is tiny.
    constexpr int MAX_ROUNDS = 6;
    struct Piece {
        Vector3 A, B, C;
        int Rounds;
    };
    std::vector<Piece> stack;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        Color32 color = mesh.CornerColor(t, 0);
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Triangles();
        stack.push_back({v[static_cast<size_t>(i[static_cast<size_t>(t) * 3])], v[static_cast<size_t>(i[static_cast<size_t>(t) * 3 + 1])],
                         v[static_cast<size_t>(i[static_cast<size_t>(t) * 3 + 2])], 0});
        // The stack is emptied before the next source triangle is pushed, so color applies to
        // every piece on it.
        while (!stack.empty()) {
            Piece p = stack.back();
            stack.pop_back();
            float longest = std::max({Vector3::Distance(p.A, p.B), Vector3::Distance(p.B, p.C), Vector3::Distance(p.C, p.A)});
            if (longest <= maxEdge || p.Rounds >= MAX_ROUNDS) {
                // Each piece gets three vertices of its own; corners shared with its neighbours
                // are not merged.
                builder.AddTriangle(builder.AddVertex(p.A), builder.AddVertex(p.B), builder.AddVertex(p.C), color);
                continue;
            }
            Vector3 ab = (p.A + p.B) * 0.5f, bc = (p.B + p.C) * 0.5f, ca = (p.C + p.A) * 0.5f;
            int next = p.Rounds + 1;
            // Three corner pieces and the middle one, all listed in the parent's winding so they
            // face the same way. An edge of 4 with maxEdge 1 takes two rounds and yields 16
            // pieces.
            stack.push_back({p.A, ab, ca, next});
            stack.push_back({ab, p.B, bc, next});
            stack.push_back({ca, bc, p.C, next});
            stack.push_back({ab, bc, ca, next});
        }
    }
    return builder.Build(mesh.Name);
}

std::shared_ptr<Mesh> MeshBuilder::Terrain(const TerrainSettings& settings) {
    int cellsX = std::max(settings.CellsX, 1);
    int cellsZ = std::max(settings.CellsZ, 1);
    float cell = settings.CellSize > 0.0f ? settings.CellSize : 1.0f;
    MeshBuilder builder;
    // A row of n cells has n + 1 vertices, hence the extra one in each direction.
    builder._vertices.reserve(static_cast<size_t>(cellsX + 1) * static_cast<size_t>(cellsZ + 1));
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float wx = settings.Origin.x + static_cast<float>(x) * cell;
            float wz = settings.Origin.z + static_cast<float>(z) * cell;
            float h = settings.Height ? settings.Height(wx, wz) : 0.0f;
            // An infinite or NaN height would spread into the bounds and face normals, so it
            // counts as level ground.
            if (!std::isfinite(h)) h = 0.0f;
            builder.AddVertex({wx, settings.Origin.y + h, wz});
        }
    builder._triangles.reserve(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ) * 6);
    // Matches the order of the loops above, x fastest: with 2 cells across, vertex (1, 1) is 1 * 3
    // + 1 = 4.
    auto index = [cellsX](int x, int z) { return z * (cellsX + 1) + x; };
    auto addFace = [&](int a, int b, int c) {
        const Vector3& pa = builder._vertices[static_cast<size_t>(a)];
        const Vector3& pb = builder._vertices[static_cast<size_t>(b)];
        const Vector3& pc = builder._vertices[static_cast<size_t>(c)];
        // Averaged over the corners and measured from Origin.y: corners at 11, 12 and 13 over an
        // origin at 10 pass 2 to ColorAt.
        float height = (pa.y + pb.y + pc.y) / 3.0f - settings.Origin.y;
        Color32 color = settings.ColorAt ? settings.ColorAt(height, Slope(pa, pb, pc)) : GRASS_LIGHT;
        // (corner, +z, +x) faces up.
        builder.AddTriangle(a, b, c, color);
    };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            int a = index(x, z), b = index(x + 1, z), c = index(x, z + 1), d = index(x + 1, z + 1);
            // Alternate the diagonal so slopes do not all crease the same way.
            if ((x + z) % 2 == 0) {
                // Even cells are cut from a to d, odd ones from b to c.
                addFace(a, c, d);
                addFace(a, d, b);
            } else {
                addFace(a, c, b);
                addFace(b, c, d);
            }
        }
    return builder.Build("Terrain");
}

std::shared_ptr<Mesh> MeshBuilder::Road(const std::vector<Vector3>& points, const RoadSettings& settings) {
    MeshBuilder builder;
    if (points.size() < 2 || !(settings.Width > 0.0f)) return builder.Build("Road");
    // Resample so a draped road follows the ground between its points.
    std::vector<Vector3> path;
    // The lower limit avoids a division by zero and keeps the number of pieces within reason.
    float step = settings.Step > 0.01f ? settings.Step : 0.01f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], b = points[i + 1];
        float length = Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
        // Length is measured on the ground plane, ignoring height. A 10 unit stretch with a step
        // of 3 gives ceil(3.33) = 4 pieces of 2.5; the minimum of 1 keeps the start of a
        // zero-length stretch.
        int pieces = settings.Ground ? std::max(1, static_cast<int>(std::ceil(length / step))) : 1;
        // Adds the start of each stretch but not its end, which the next stretch supplies; the
        // very last point is appended after the loop.
        for (int k = 0; k < pieces; ++k) path.push_back(Vector3::Lerp(a, b, static_cast<float>(k) / pieces));
    }
    path.push_back(points.back());
    // Drop repeated points: they have no direction.
    std::vector<Vector3> clean;
    // Compared without height, as directions are flat too: of two points directly above one
    // another, only the first is kept.
    for (const Vector3& p : path)
        if (clean.empty() || Vector3::Distance({p.x, 0, p.z}, {clean.back().x, 0, clean.back().z}) > 1e-4f)
            clean.push_back(p);
    if (clean.size() < 2) return builder.Build("Road");
    for (Vector3& p : clean) p.y = (settings.Ground ? settings.Ground(p.x, p.z) : p.y) + settings.Lift;

    float half = settings.Width * 0.5f;
    float edge = std::max(settings.EdgeWidth, 0.0f);
    // The vertex indices of the last cross-section, from left outer edge to right outer edge. Each
    // new section is joined to it by up to three strips.
    int previous[4] = {-1, -1, -1, -1};
    for (size_t i = 0; i < clean.size(); ++i) {
        auto flatDirection = [&](size_t from, size_t to) {
            Vector3 d = clean[to] - clean[from];
            return Vector3{d.x, 0.0f, d.z}.Normalized();
        };
        Vector3 forward;
        float miter = 1.0f;
        if (i == 0) {
            forward = flatDirection(0, 1);
        } else if (i + 1 == clean.size()) {
            forward = flatDirection(i - 1, i);
        } else {
            Vector3 in = flatDirection(i - 1, i), out = flatDirection(i, i + 1);
            forward = (in + out).Normalized();
            // When the road doubles straight back, the two directions cancel out and leave no
            // bisector, so the outgoing one is used.
            if (forward.SqrMagnitude() == 0.0f) forward = out;
            // Keep the width across a bend; a hairpin is capped rather than spiking out.
            float cosine = Vector3::Dot(forward, out);
            // The cross-section lies along the bisector, so it must widen by 1 / cosine. A
            // right-angle bend has cosine 0.707 and a factor of 1.414; the cap of 2 is reached
            // when the road turns by 120 degrees.
            miter = std::min(1.0f / std::max(cosine, 0.01f), 2.0f);
        }
        Vector3 right = Vector3::Cross(Vector3::up, forward).Normalized();
        Vector3 p = clean[i];
        // Left to right: with width 4 and edge 0.5 these are -2.5, -2, 2 and 2.5.
        float offsets[4] = {-(half + edge), -half, half, half + edge};
        int current[4];
        for (int k = 0; k < 4; ++k) {
            Vector3 corner = p + right * (offsets[k] * miter);
            // Draped corners follow the ground across the road too, not only along it.
            if (settings.Ground) corner.y = settings.Ground(corner.x, corner.z) + settings.Lift;
            current[k] = builder.AddVertex(corner);
        }
        if (i > 0) {
            for (int k = 0; k < 3; ++k) {
                // Without an edge width the outer corners coincide with the inner ones, and the
                // side strips would have no area. Their vertices are still added, so a section
                // always has four.
                if ((k == 0 || k == 2) && edge <= 0.0f) continue;
                Color32 color = k == 1 ? settings.Color : settings.EdgeColor;
                AddFacing(builder, builder._vertices, previous[k], current[k], current[k + 1], Vector3::up, color);
                AddFacing(builder, builder._vertices, previous[k], current[k + 1], previous[k + 1], Vector3::up,
                          color);
            }
        }
        std::copy(current, current + 4, previous);
    }
    return builder.Build("Road");
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size, Color32 color) {
    ConvexBuilder b(Vector3::zero);
    Vector3 h = size * 0.5f;
    int v[8];
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z). The
    // quads below swap the last two numbers to go round the outline rather than across it.
    for (int i = 0; i < 8; ++i) v[i] = b.Vertex({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    b.Quad(v[0], v[1], v[3], v[2], color); // -z
    b.Quad(v[4], v[5], v[7], v[6], color); // +z
    b.Quad(v[0], v[2], v[6], v[4], color); // -x
    b.Quad(v[1], v[3], v[7], v[5], color); // +x
    b.Quad(v[0], v[1], v[5], v[4], color); // -y
    b.Quad(v[2], v[3], v[7], v[6], color); // +y
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, Color32 color) {
    segments = std::max(segments, 3);
    // The base sits at y = 0, so the inside point is halfway up.
    ConvexBuilder b({0.0f, height * 0.5f, 0.0f});
    std::vector<int> bottom, top;
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
        bottom.push_back(b.Vertex({x, 0.0f, z}));
        top.push_back(b.Vertex({x, height, z}));
    }
    int bottomCentre = b.Vertex({0.0f, 0.0f, 0.0f});
    int topCentre = b.Vertex({0.0f, height, 0.0f});
    for (int i = 0; i < segments; ++i) {
        // Wraps round so that the last segment joins the first without a duplicate seam vertex.
        int j = (i + 1) % segments;
        b.Quad(bottom[i], bottom[j], top[j], top[i], color);
        b.Triangle(bottomCentre, bottom[i], bottom[j], color);
        b.Triangle(topCentre, top[i], top[j], color);
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, Color32 color) {
    segments = std::max(segments, 3);
    // A quarter of the way up is the centroid of a cone, clear of both the base and the sloping
    // side.
    ConvexBuilder b({0.0f, height * 0.25f, 0.0f});
    std::vector<int> ring;
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(b.Vertex({std::cos(angle) * radius, 0.0f, std::sin(angle) * radius}));
    }
    int apex = b.Vertex({0.0f, height, 0.0f});
    int centre = b.Vertex({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        b.Triangle(apex, ring[i], ring[j], color);
        b.Triangle(centre, ring[i], ring[j], color);
    }
    return b.Build("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, Color32 color) {
    segments = std::max(segments, 3);
    // Two rings is the least that leaves a band of vertices between the poles; with fewer,
    // bands.front() below would have nothing to return.
    rings = std::max(rings, 2);
    ConvexBuilder b(Vector3::zero);
    int southPole = b.Vertex({0.0f, -radius, 0.0f});
    int northPole = b.Vertex({0.0f, radius, 0.0f});
    std::vector<std::vector<int>> bands;
    for (int r = 1; r < rings; ++r) {
        float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        // The minus sign makes the bands run from south to north, as the pole caps below expect.
        // With two rings the single band is the equator: y is about 0 and ringRadius is the full
        // radius.
        float y = -std::cos(polar) * radius, ringRadius = std::sin(polar) * radius;
        std::vector<int> ring;
        for (int i = 0; i < segments; ++i) {
            float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            ring.push_back(b.Vertex({std::cos(angle) * ringRadius, y, std::sin(angle) * ringRadius}));
        }
        bands.push_back(std::move(ring));
    }
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        b.Triangle(southPole, bands.front()[i], bands.front()[j], color);
        b.Triangle(northPole, bands.back()[i], bands.back()[j], color);
        // Joins each band to the one above it; with a single band there is nothing to join and the
        // caps meet directly.
        for (size_t r = 0; r + 1 < bands.size(); ++r) b.Quad(bands[r][i], bands[r][j], bands[r + 1][j], bands[r + 1][i], color);
    }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::GableRoof(Vector3 size, Color32 color) {
    // The ridge runs along x at z = 0, so a point on the centre line at 0.3 of the height is
    // inside the prism.
    ConvexBuilder b({0.0f, size.y * 0.3f, 0.0f});
    float hx = size.x * 0.5f, hz = size.z * 0.5f;
    int a = b.Vertex({-hx, 0.0f, -hz}), c = b.Vertex({hx, 0.0f, -hz});
    int d = b.Vertex({hx, 0.0f, hz}), e = b.Vertex({-hx, 0.0f, hz});
    int ridgeLeft = b.Vertex({-hx, size.y, 0.0f}), ridgeRight = b.Vertex({hx, size.y, 0.0f});
    b.Quad(a, c, ridgeRight, ridgeLeft, color);
    b.Quad(e, d, ridgeRight, ridgeLeft, color);
    b.Triangle(a, e, ridgeLeft, color);
    b.Triangle(c, d, ridgeRight, color);
    // The underside is closed too, so the roof is a complete solid.
    b.Quad(a, c, d, e, color);
    return b.Build("GableRoof");
}

std::shared_ptr<Mesh> MeshBuilder::Disc(float radius, int segments, Color32 color) {
    segments = std::max(segments, 3);
    MeshBuilder builder;
    int centre = builder.AddVertex(Vector3::zero);
    std::vector<int> ring;
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(builder.AddVertex({std::cos(angle) * radius, 0.0f, std::sin(angle) * radius}));
    }
    // A single-sided fan facing up; there are no triangles for the underside.
    for (int i = 0; i < segments; ++i)
        AddFacing(builder, builder._vertices, centre, ring[static_cast<size_t>(i)],
                  ring[static_cast<size_t>((i + 1) % segments)], Vector3::up, color);
    return builder.Build("Disc");
}

} // namespace engine
