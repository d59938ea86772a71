/*
 * Turns a coarse grid of heights into the map's ground. Field interpolates the grid and adds the
 * far hills, and Height flattens pads under buildings and digs the ponds into that. BuildMesh
 * samples Height into a triangle mesh and a search tree, and Surface reads heights back from those
 * triangles. The constructor must keep its order: pad and pond levels come from Field, and the
 * mesh is built last because Height uses both.
 */
#include "scenes/MapTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshBuilder.h"

namespace wildmend {

namespace {

// Flattening starts at this many radii from the centre and is complete at one radius: a pad of
// radius 4 begins to level the ground at 6.4.
constexpr float SMOOTH_WIDTH = 1.6f;
// Reaches outside the play area before the far hills stand at full height.
constexpr float FAR_HILLS_RISE = 30.0f;

// Also works with edge0 above edge1, and then falls as x grows; Height uses it this way, so from
// 6.4 down to 4 it gives 0 at 6.4, 0.5 at 5.2 and 1 at 4. The edges must differ, as their
// difference is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The curve passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 only shape its slope, so
// neighbouring cells join smoothly.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

// Grid lines: fine cells from lo to hi, then cells half as wide again each step out to reach.
std::vector<float> Lines(float lo, float hi, float cell, float reach) {
    // The cell size is adjusted so that whole cells fill the range: 0 to 10 with cells of 3 gives
    // 3 cells of 3.33, and both borders get a line.
    int inner = std::max(1, static_cast<int>(std::round((hi - lo) / cell)));
    float step = (hi - lo) / static_cast<float>(inner);
    std::vector<float> lines;
    std::vector<float> left;
    // Collected outwards from lo and reversed afterwards, so the result rises throughout. The last
    // line may overshoot the reach: with a step of 3.33 and a reach of 10 from 0, the lines fall
    // at -5 and -12.5.
    for (float width = step * 1.5f, at = lo; at > lo - reach; width *= 1.5f) left.push_back(at -= width);
    lines.assign(left.rbegin(), left.rend());
    for (int i = 0; i <= inner; ++i) lines.push_back(lo + step * static_cast<float>(i));
    for (float width = step * 1.5f, at = hi; at < hi + reach; width *= 1.5f) lines.push_back(at += width);
    return lines;
}

engine::Color32 GroundColour(float height, float slope, float far, float jitter) {
    // Light grass in the valleys, darker up the hills and on steep faces.
    float t = std::clamp(slope * 2.2f + (height - 0.5f) * 0.12f + jitter * 0.05f, 0.0f, 1.0f);
    // Distance is added after the first clamp, so far ground darkens by up to 0.35 even where it
    // is flat and low.
    t = std::clamp(t + far * 0.35f, 0.0f, 1.0f);
    auto mix = [t](int a, int b) { return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t); };
    return {mix(0x8C, 0x5E), mix(0xCB, 0x9E), mix(0x5E, 0x3F), 255};
}

} // namespace

MapTerrain::MapTerrain(const MapContent& map) : _terrain(map.Ground), _ponds(map.Ponds) {
    auto pad = [this](const MapContent::Building& b, float radius) {
        float r = radius * b.Scale;
        // The level is taken from Field, not Height, so a pad does not depend on which pads were
        // added before it.
        _pads.push_back({b.Position.X, b.Position.Z, r, Field(b.Position.X, b.Position.Z)});
    };
    pad(map.Centre, 4.0f);
    for (const auto& house : map.Houses) pad(house, 2.6f);
    for (const auto& pond : _ponds) _pondLevels.push_back(Field(pond.Position.X, pond.Position.Z));
    BuildMesh();
}

float MapTerrain::Field(float x, float z) const {
    const auto& rows = _terrain.Rows;
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = static_cast<int>(rows.front().size());
    float gx = (x - _terrain.Origin.X) / _terrain.Spacing;
    float gz = (z - _terrain.Origin.Z) / _terrain.Spacing;
    gx = std::clamp(gx, 0.0f, static_cast<float>(columnCount - 1));
    gz = std::clamp(gz, 0.0f, static_cast<float>(rowCount - 1));
    // The cell index stops one short of the last grid line, so the far border is reached with a
    // fraction of 1: with 5 columns, gx = 4 gives cell 3 and tx = 1.
    int cx = std::min(static_cast<int>(gx), columnCount - 2);
    int cz = std::min(static_cast<int>(gz), rowCount - 2);
    float tx = gx - static_cast<float>(cx), tz = gz - static_cast<float>(cz);
    // The curves need a sample beyond each side of the cell; at the border the edge value is
    // repeated.
    auto at = [&](int c, int r) {
        return rows[static_cast<size_t>(std::clamp(r, 0, rowCount - 1))][static_cast<size_t>(std::clamp(c, 0, columnCount - 1))];
    };
    float column[4];
    // Four rows are interpolated along x first, then the four results along z.
    for (int k = 0; k < 4; ++k)
        column[k] = CatmullRom(at(cx - 1, cz + k - 1), at(cx, cz + k - 1), at(cx + 1, cz + k - 1), at(cx + 2, cz + k - 1), tx);
    float h = CatmullRom(column[0], column[1], column[2], column[3], tz);

    // Rolling hills rise outside the play area, so the horizon is not a flat edge.
    float outX = std::max({_terrain.PlayMin.X - x, x - _terrain.PlayMax.X, 0.0f});
    float outZ = std::max({_terrain.PlayMin.Z - z, z - _terrain.PlayMax.Z, 0.0f});
    float out = std::sqrt(outX * outX + outZ * outZ);
    if (out > 0) {
        // The wave stays between 0.3 and 1, so the hills vary in height but do not drop to nothing
        // once they have risen.
        float wave = 0.65f + 0.35f * std::sin(x * 0.11f + 1.3f) * std::cos(z * 0.09f - 0.4f);
        h += _terrain.FarHills * SmoothStep(0.0f, FAR_HILLS_RISE, out) * wave;
    }
    return h;
}

float MapTerrain::WaterLevel(const MapContent::Pond& pond) const {
    // Levels are stored in the order of _ponds, so the pond is found by its exact position. One
    // that is not in the list gets the plain field height at its centre.
    for (size_t i = 0; i < _ponds.size(); ++i)
        if (_ponds[i].Position.X == pond.Position.X && _ponds[i].Position.Z == pond.Position.Z) return _pondLevels[i];
    return Field(pond.Position.X, pond.Position.Z);
}

// Pads are applied first and ponds after them, so where they overlap the pond wins.
float MapTerrain::Height(float x, float z) const {
    float h = Field(x, z);
    for (const Pad& pad : _pads) {
        float d = std::hypot(x - pad.X, z - pad.Z);
        h = engine::Mathf::Lerp(h, pad.Level, SmoothStep(pad.Radius * SMOOTH_WIDTH, pad.Radius, d));
    }
    for (size_t i = 0; i < _ponds.size(); ++i) {
        const auto& pond = _ponds[i];
        float level = _pondLevels[i];
        float d = std::hypot(x - pond.Position.X, z - pond.Position.Z);
        // A level rim just above the water, then a bowl under it.
        h = engine::Mathf::Lerp(h, level + 0.08f, SmoothStep(pond.Radius * SMOOTH_WIDTH, pond.Radius, d));
        // The bowl is a parabola: the full depth at the centre, three quarters of it at half the
        // radius and none at the edge. Taking the minimum means it can only lower the ground.
        if (d < pond.Radius) h = std::min(h, level - pond.Depth * (1.0f - (d / pond.Radius) * (d / pond.Radius)));
    }
    return h;
}

void MapTerrain::BuildMesh() {
    std::vector<float> xs = Lines(_terrain.PlayMin.X, _terrain.PlayMax.X, _terrain.CellSize, _terrain.Reach);
    std::vector<float> zs = Lines(_terrain.PlayMin.Z, _terrain.PlayMax.Z, _terrain.CellSize, _terrain.Reach);
    engine::MeshBuilder builder;
    const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
    std::vector<engine::Vector3> positions;
    for (int r = 0; r < nz; ++r)
        for (int c = 0; c < nx; ++c) {
            engine::Vector3 p{xs[static_cast<size_t>(c)], Height(xs[static_cast<size_t>(c)], zs[static_cast<size_t>(r)]),
                              zs[static_cast<size_t>(r)]};
            // Kept in the same order as the builder's vertices, so one index serves both.
            positions.push_back(p);
            builder.AddVertex(p);
        }
    auto index = [nx](int c, int r) { return r * nx + c; };
    auto face = [&](int a, int b, int c) {
        const engine::Vector3 &pa = positions[static_cast<size_t>(a)], &pb = positions[static_cast<size_t>(b)],
                              &pc = positions[static_cast<size_t>(c)];
        engine::Vector3 normal = engine::Vector3::Cross(pb - pa, pc - pa).Normalized();
        // 0 on level ground and 1 on a vertical face; a slope of 45 degrees gives about 0.29.
        float slope = std::clamp(1.0f - std::fabs(normal.y), 0.0f, 1.0f);
        engine::Vector3 mid = (pa + pb + pc) / 3.0f;
        float outX = std::max({_terrain.PlayMin.X - mid.x, mid.x - _terrain.PlayMax.X, 0.0f});
        float outZ = std::max({_terrain.PlayMin.Z - mid.z, mid.z - _terrain.PlayMax.Z, 0.0f});
        float far = SmoothStep(0.0f, 60.0f, std::hypot(outX, outZ));
        // A stable speckle per face gives the low-poly ground some grain.
        float jitter = std::sin(mid.x * 12.9898f + mid.z * 78.233f) * 43758.5453f;
        // Keeps the fractional part and stretches it to -1..1. It depends only on the face's
        // position, so the speckle is the same on each build.
        jitter = (jitter - std::floor(jitter)) * 2.0f - 1.0f;
        builder.AddTriangle(a, b, c, GroundColour(mid.y, slope, far, jitter));
    };
    for (int r = 0; r + 1 < nz; ++r)
        for (int c = 0; c + 1 < nx; ++c) {
            int a = index(c, r), b = index(c + 1, r), d = index(c, r + 1), e = index(c + 1, r + 1);
            // (corner, +z, +x) faces up; the diagonal alternates so slopes do not all crease one way.
            if ((c + r) % 2 == 0) {
                face(a, d, e);
                face(a, e, b);
            } else {
                face(a, d, b);
                face(b, d, e);
            }
        }
    _mesh = builder.Build("Terrain");
    // Built from the finished mesh, so Surface answers with the very triangles that are drawn.
    _tree.Build(*_mesh);
}

float MapTerrain::Surface(float x, float z) const {
    engine::TriangleBvh::Hit hit;
    constexpr float TOP = 500.0f;
    // A ray straight down from 500 with a length of 1000 finds ground between 500 and -500. Where
    // it hits no triangle, such as beyond the mesh, the computed height is used instead.
    if (_tree.Raycast({x, TOP, z}, {0, -1, 0}, 2 * TOP, hit)) return TOP - hit.Distance;
    return Height(x, z);
}

} // namespace wildmend
