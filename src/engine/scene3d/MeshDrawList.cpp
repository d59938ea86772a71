/*
 * Turns each usable renderer's mesh into lit, screen-space triangles and orders them for painting
 * from far to near. Build fixes the projection values for the camera, then takes each mesh through
 * a box test, a per-vertex transform and a per-triangle cull and shade. Triangles wholly within
 * the guard band go straight into _corners, while the others pass through EmitClipped, Emit and
 * Project. Both routes add three entries to _corners for one in _depths, and Sort relies on that
 * pairing when it fills _sorted. The working vectors are members, so their storage is reused from
 * mesh to mesh and frame to frame.
 */
#include "engine/scene3d/MeshDrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Corners may reach this many half-screens from the centre before a triangle is clipped:
// wide enough that clipping is rare, tight enough that the rasteriser never sees huge
// coordinates.
constexpr float GUARD = 4.0f;
// Cutting a convex polygon with one plane adds at most one corner, so a triangle cut by five
// planes has at most 3 + 5 = 8, which fits.
constexpr int MAX_POLYGON = 12;

// Maps a float to an integer that compares in the same order, so depths can be radix sorted.
// Positive values get the top bit set and negative ones are inverted: -1 becomes 0x407FFFFF, 1
// becomes 0xBF800000 and 2 becomes 0xC0000000. Negative depths do occur, because the sort bias is
// subtracted.
std::uint32_t OrderedBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

std::uint8_t ToByte(float channel) {
    // Written as a negated test so that NaN also gives 0 and never reaches the cast.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

} // namespace

// Needs a positive z, which clipping at the near plane provides. At a width of 800, x / (z *
// _tanX) of -1, 0 and 1 lands on 0, 400 and 800; y is turned over because screen y grows
// downwards. The mapping must agree with the one for unclipped vertices in Build, or neighbouring
// triangles would part along their shared edge.
MeshDrawList::Corner MeshDrawList::Project(const ViewCorner& corner) const {
    const Vector3& p = corner.Position;
    float sx = (p.x / (p.z * _tanX) * 0.5f + 0.5f) * _width;
    float sy = (0.5f - p.y / (p.z * _tanY) * 0.5f) * _height;
    return {{sx, sy}, {ToByte(corner.R), ToByte(corner.G), ToByte(corner.B), ToByte(corner.A)}, {0.0f, 0.0f}};
}

// Splits a convex polygon into a fan around its first corner, so five corners give three triangles
// with the winding kept. The pieces share one depth and are added one after another, so the stable
// sort keeps them in that order.
void MeshDrawList::Emit(const ViewCorner* corners, int count, float depth) {
    Corner first = Project(corners[0]);
    Corner previous = Project(corners[1]);
    for (int i = 2; i < count; ++i) {
        Corner current = Project(corners[i]);
        _corners.push_back(first);
        _corners.push_back(previous);
        _corners.push_back(current);
        _depths.push_back(depth);
        previous = current;
    }
}

// Cuts the triangle against one plane after another, walking the edges of the current polygon and
// writing the surviving corners into next. Corners stay in order around the outline, which Emit
// needs for its fan.
void MeshDrawList::EmitClipped(const ViewCorner& a, const ViewCorner& b, const ViewCorner& c, float depth) {
    std::array<ViewCorner, MAX_POLYGON> polygon{a, b, c};
    std::array<ViewCorner, MAX_POLYGON> next{};
    int count = 3;
    float gx = GUARD * _tanX, gy = GUARD * _tanY;
    // Signed distances to the near plane and the four guard planes; inside is >= 0.
    auto distance = [&](int plane, const Vector3& p) {
        switch (plane) {
        case 0: return p.z - _near;
        case 1: return gx * p.z - p.x;
        case 2: return gx * p.z + p.x;
        case 3: return gy * p.z - p.y;
        default: return gy * p.z + p.y;
        }
    };
    // Stops early once fewer than three corners remain, as nothing visible is left.
    for (int plane = 0; plane < 5 && count >= 3; ++plane) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const ViewCorner& from = polygon[static_cast<size_t>(i)];
            const ViewCorner& to = polygon[static_cast<size_t>((i + 1) % count)];
            float df = distance(plane, from.Position), dt = distance(plane, to.Position);
            if (df >= 0.0f && out < MAX_POLYGON) next[static_cast<size_t>(out++)] = from;
            if ((df >= 0.0f) != (dt >= 0.0f) && out < MAX_POLYGON) {
                // The two distances lie on different sides, so the divisor cannot be zero. With df
                // = 3 and dt = -1, t is 0.75, three quarters of the way from from to to.
                float t = df / (df - dt);
                ViewCorner& mid = next[static_cast<size_t>(out++)];
                mid.Position = Vector3::LerpUnclamped(from.Position, to.Position, t);
                mid.R = Mathf::LerpUnclamped(from.R, to.R, t);
                mid.G = Mathf::LerpUnclamped(from.G, to.G, t);
                mid.B = Mathf::LerpUnclamped(from.B, to.B, t);
                mid.A = Mathf::LerpUnclamped(from.A, to.A, t);
            }
        }
        std::swap(polygon, next);
        count = out;
    }
    if (count >= 3) Emit(polygon.data(), count, depth);
}

void MeshDrawList::Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers, const Lighting& lighting,
                         float pixelWidth, float pixelHeight) {
    // Cleared before the size test, so a view without area yields an empty list and not the
    // previous frame's triangles.
    _corners.clear();
    _depths.clear();
    _sorted.clear();
    if (!(pixelWidth > 0.0f) || !(pixelHeight > 0.0f)) return;
    _width = pixelWidth;
    _height = pixelHeight;
    // The floor keeps z above zero for every projected corner, since they are divided by it.
    _near = std::max(camera.NearClipPlane, 1e-4f);
    // A far plane that is not beyond the near one means no far limit.
    float farPlane = camera.FarClipPlane > _near ? camera.FarClipPlane : Mathf::Infinity;
    // Kept below 180 degrees, where the tangent of the half angle has no finite value.
    float fov = std::clamp(camera.FieldOfView, 0.01f, 179.0f);
    _tanY = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // The field of view is vertical and the width follows from the aspect: 90 degrees at 800 by
    // 600 gives _tanY = 1 and _tanX = 1.33.
    _tanX = _tanY * pixelWidth / pixelHeight;
    _scaleX = 0.5f / _tanX;
    _scaleY = 0.5f / _tanY;
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    // Negated to point at the light, and taken into view space because the face normals are
    // computed there.
    Vector3 toLight = view.MultiplyVector(-lighting.Direction).Normalized();
    float lightR = lighting.LightColor.r * lighting.Intensity;
    float lightG = lighting.LightColor.g * lighting.Intensity;
    float lightB = lighting.LightColor.b * lighting.Intensity;

    for (MeshRenderer* renderer : renderers) {
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        const Mesh* mesh = renderer->Mesh.get();
        if (!mesh || mesh->TriangleCount() == 0) continue;
        const Transform* transform = renderer->GetSceneObject().GetComponent<Transform>();
        const Matrix4x4 model = transform ? transform->LocalToWorldMatrix() : Matrix4x4::identity;
        const Matrix4x4 modelView = view * model;

        // Whole-mesh rejection: all eight corners of its box outside one frustum plane.
        {
            const Bounds& box = mesh->Bounds();
            int outside[6] = {0, 0, 0, 0, 0, 0};
            for (int i = 0; i < 8; ++i) {
                Vector3 p = modelView.MultiplyPoint3x4(
                    {i & 1 ? box.Max.x : box.Min.x, i & 2 ? box.Max.y : box.Min.y, i & 4 ? box.Max.z : box.Min.z});
                outside[0] += p.z < _near;
                outside[1] += p.z > farPlane;
                outside[2] += p.x > p.z * _tanX;
                outside[3] += -p.x > p.z * _tanX;
                outside[4] += p.y > p.z * _tanY;
                outside[5] += -p.y > p.z * _tanY;
            }
            // The eight corners must all fail the same plane. Five off to the left and three above
            // prove nothing, since the box may still cross the view.
            if (std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; })) continue;
        }

        const auto& vertices = mesh->Vertices();
        const size_t vertexCount = vertices.size();
        _view.resize(vertexCount);
        _screen.resize(vertexCount);
        _inside.resize(vertexCount);
        // Each vertex is projected once; corners outside the guard band wait for clipping.
        for (size_t i = 0; i < vertexCount; ++i) {
            Vector3 p = modelView.MultiplyPoint3x4(vertices[i]);
            _view[i] = p;
            bool inside = p.z >= _near && std::fabs(p.x) <= GUARD * p.z * _tanX && std::fabs(p.y) <= GUARD * p.z * _tanY;
            _inside[i] = inside;
            // Vertices outside the band leave _screen[i] with whatever an earlier mesh put there,
            // so it may be read only where _inside[i] is set.
            if (inside) {
                float inverse = 1.0f / p.z;
                _screen[i] = {(p.x * inverse * _scaleX + 0.5f) * _width, (0.5f - p.y * inverse * _scaleY) * _height};
            }
        }
        // A mirroring transform turns the winding over; so does the front test.
        const float facing = model.Determinant() < 0.0f ? -1.0f : 1.0f;
        const Color tint = renderer->Tint;
        const float bias = renderer->SortBias;
        const auto& triangles = mesh->Triangles();
        const bool faceColors = mesh->HasFaceColors();
        // Face colours win when a mesh has both kinds; with neither, the faces are white and show
        // the tint alone.
        const bool vertexColors = !faceColors && mesh->HasVertexColors();
        const Color32* faceColor = faceColors ? mesh->FaceColors().data() : nullptr;
        const Color32* vertexColor = vertexColors ? mesh->Colors().data() : nullptr;
        const Color32 white{255, 255, 255, 255};
        const float alpha = tint.a;
        const int triangleCount = mesh->TriangleCount();

        for (int t = 0; t < triangleCount; ++t) {
            const int* index = &triangles[static_cast<size_t>(t) * 3];
            const size_t ia = static_cast<size_t>(index[0]), ib = static_cast<size_t>(index[1]),
                         ic = static_cast<size_t>(index[2]);
            const Vector3& a = _view[ia];
            const Vector3& b = _view[ib];
            const Vector3& c = _view[ic];
            // Left unnormalised, since the front test needs only its sign. Clockwise corners
            // (0,1,5), (1,0,5), (0,0,5) give (0,0,-1), whose dot with the first corner is -5, so
            // the face is kept.
            Vector3 normal = Vector3::Cross(b - a, c - a) * facing;
            // Front faces turn towards the eye at the origin; edge-on ones are dropped too.
            if (Vector3::Dot(normal, a) >= 0.0f) continue;
            const bool allInside = _inside[ia] && _inside[ib] && _inside[ic];
            // These tests use the true screen edges, not the wider guard band, so the costly
            // clipper gets only triangles that might be visible.
            if (!allInside) {
                if (a.z < _near && b.z < _near && c.z < _near) continue;
                if (a.x > a.z * _tanX && b.x > b.z * _tanX && c.x > c.z * _tanX) continue;
                if (-a.x > a.z * _tanX && -b.x > b.z * _tanX && -c.x > c.z * _tanX) continue;
                if (a.y > a.z * _tanY && b.y > b.z * _tanY && c.y > c.z * _tanY) continue;
                if (-a.y > a.z * _tanY && -b.y > b.z * _tanY && -c.y > c.z * _tanY) continue;
            } else {
                // Inside the guard band but maybe still wholly off the screen.
                const Vector2 &sa = _screen[ia], &sb = _screen[ib], &sc = _screen[ic];
                if ((sa.x < 0 && sb.x < 0 && sc.x < 0) || (sa.y < 0 && sb.y < 0 && sc.y < 0) ||
                    (sa.x > _width && sb.x > _width && sc.x > _width) ||
                    (sa.y > _height && sb.y > _height && sc.y > _height))
                    continue;
            }
            // The far plane drops whole triangles only; one that straddles it is drawn uncut.
            if (a.z > farPlane && b.z > farPlane && c.z > farPlane) continue;

            float length = normal.Magnitude();
            float diffuse = length > 0.0f ? std::max(0.0f, Vector3::Dot(normal, toLight) / length) : 0.0f;
            // The 1/255 brings byte colours to the 0 to 1 range ToByte expects. Ambient 0.4 plus
            // light 0.6 at diffuse 0.5 with a white tint gives 0.7, so a channel of 200 comes out
            // as 140.
            float shadeR = (lighting.Ambient.r + lightR * diffuse) * tint.r * (1.0f / 255.0f);
            float shadeG = (lighting.Ambient.g + lightG * diffuse) * tint.g * (1.0f / 255.0f);
            float shadeB = (lighting.Ambient.b + lightB * diffuse) * tint.b * (1.0f / 255.0f);
            // Mean view depth less the bias: corners at 9, 10 and 11 with a bias of 1 sort as 9.
            // It is taken before clipping, so cutting a triangle does not change its place.
            float depth = (a.z + b.z + c.z) * (1.0f / 3.0f) - bias;

            Color32 base[3];
            if (faceColor) {
                base[0] = base[1] = base[2] = faceColor[t];
            } else if (vertexColor) {
                base[0] = vertexColor[ia];
                base[1] = vertexColor[ib];
                base[2] = vertexColor[ic];
            } else {
                base[0] = base[1] = base[2] = white;
            }
            auto shade = [&](Color32 color) {
                return Color32{ToByte(color.r * shadeR), ToByte(color.g * shadeG), ToByte(color.b * shadeB),
                               ToByte(color.a * (1.0f / 255.0f) * alpha)};
            };
            if (allInside) {
                Color32 first = shade(base[0]);
                // Only vertex colours differ between corners, so other faces are shaded once.
                Color32 second = vertexColor ? shade(base[1]) : first;
                Color32 third = vertexColor ? shade(base[2]) : first;
                _corners.push_back({_screen[ia], first, {0.0f, 0.0f}});
                _corners.push_back({_screen[ib], second, {0.0f, 0.0f}});
                _corners.push_back({_screen[ic], third, {0.0f, 0.0f}});
                _depths.push_back(depth);
                continue;
            }
            // Colours stay as floats here and are clamped in Project, after the clipper has
            // interpolated them.
            ViewCorner corners[3];
            const Vector3* positions[3] = {&a, &b, &c};
            for (int k = 0; k < 3; ++k)
                corners[k] = {*positions[k], base[k].r * shadeR, base[k].g * shadeG, base[k].b * shadeB,
                              base[k].a * (1.0f / 255.0f) * alpha};
            EmitClipped(corners[0], corners[1], corners[2], depth);
        }
    }
    Sort();
}

// Sorts compact 64-bit keys and then copies the corners once, which avoids moving whole triangles
// in every pass.
void MeshDrawList::Sort() {
    size_t count = _depths.size();
    _keys.resize(count);
    // High half: depth, far first; low half: the triangle's place, so ties keep their order.
    for (size_t i = 0; i < count; ++i)
        _keys[i] = (static_cast<std::uint64_t>(~OrderedBits(_depths[i])) << 32) | static_cast<std::uint32_t>(i);
    // LSD radix sort over the 32 depth bits in three passes (11, 11, 10 bits); stable.
    _scratch.resize(count);
    // Each pass keeps the order left by the one before among equal digits, so the lowest bits must
    // go first. The last shift leaves only ten bits under the 11-bit mask.
    const int shifts[3] = {32, 43, 54};
    for (int shift : shifts) {
        // Digit d is counted in slot d + 1, so after the running sum slot d holds where d starts.
        // Digits 5, 3, 5 put the 3 at place 0 and the fives from place 1.
        std::array<std::uint32_t, 2049> offsets{};
        for (std::uint64_t key : _keys) ++offsets[((key >> shift) & 0x7FF) + 1];
        for (size_t i = 1; i < offsets.size(); ++i) offsets[i] += offsets[i - 1];
        for (std::uint64_t key : _keys) _scratch[offsets[(key >> shift) & 0x7FF]++] = key;
        std::swap(_keys, _scratch);
    }
    _sorted.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // The low half is the triangle's index before sorting, so triangle 7 starts at corner 21.
        size_t source = static_cast<size_t>(_keys[i] & 0xFFFFFFFFu) * 3;
        _sorted[i * 3] = _corners[source];
        _sorted[i * 3 + 1] = _corners[source + 1];
        _sorted[i * 3 + 2] = _corners[source + 2];
    }
}

} // namespace engine
