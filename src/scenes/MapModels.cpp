/*
 * Builds the map's low-poly meshes in code: boxes, cylinders, cones, spheres and gable roofs are
 * gathered in a MeshBuilder and returned as one mesh. Buildings and the truck come as a pair, a
 * body and a separate mesh of thin decals, and the two fit together only because both use the same
 * size constants or repeat the same offsets. These pairs pass through Refined at the end, with a
 * smaller number for the decals than for the body, while trees, rocks and fences are returned as
 * built. Nothing is cached, so a caller that needs a model many times should keep the mesh it
 * gets.
 */
#include "scenes/MapModels.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshBuilder.h"

namespace wildmend::MapModels {

namespace {

using engine::Color32;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr Color32 WALL{0xF7, 0xF4, 0xEE, 255};
constexpr Color32 ROOF_RED{0xD8, 0x43, 0x3B, 255};
constexpr Color32 CROSS_RED{0xE0, 0x3A, 0x32, 255};
constexpr Color32 WINDOW{0x9F, 0xD6, 0xF0, 255};
constexpr Color32 DOOR{0x7C, 0xB9, 0xE8, 255};
constexpr Color32 TRIM{0xCF, 0xC6, 0xB8, 255};
constexpr Color32 TRUCK_GREEN{0x3F, 0xA3, 0x4D, 255};
constexpr Color32 TRUCK_DARK{0x2E, 0x7D, 0x32, 255};
constexpr Color32 TYRE{0x33, 0x33, 0x38, 255};
constexpr Color32 WHITE{0xFF, 0xFF, 0xFF, 255};
constexpr Color32 LAMP{0xFF, 0xC8, 0x3D, 255};
constexpr Color32 TRUNK{0x8A, 0x5A, 0x32, 255};
constexpr Color32 LEAVES_DARK{0x3F, 0x86, 0x35, 255};
constexpr Color32 LEAVES_LIGHT{0x5E, 0xA8, 0x45, 255};
constexpr Color32 ROCK{0x9A, 0x9C, 0x9E, 255};
constexpr Color32 ROCK_LIGHT{0xB4, 0xB5, 0xB3, 255};
constexpr Color32 WOOD{0xA0, 0x72, 0x4A, 255};
constexpr Color32 WOOD_LIGHT{0xC2, 0x94, 0x66, 255};

Matrix4x4 At(Vector3 position) { return Matrix4x4::Translate(position); }

// A box without its top and bottom: walls under a roof. The painter's sort draws
// every face it is given, so faces nobody should see are left out.
void Walls(MeshBuilder& b, Vector3 size, Vector3 centre, Color32 colour) {
    auto box = MeshBuilder::Box(size, colour);
    const auto& v = box->Vertices();
    const auto& t = box->Triangles();
    for (int i = 0; i < box->TriangleCount(); ++i) {
        Vector3 p[3];
        int index[3];
        for (int k = 0; k < 3; ++k) p[k] = v[static_cast<size_t>(t[static_cast<size_t>(i) * 3 + k])] + centre;
        Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        // The normal is not of unit length, so its y is compared with its own magnitude. On a box
        // that ratio is 1 for top and bottom and 0 for the sides, so 0.5 parts them.
        if (std::fabs(normal.y) > 0.5f * normal.Magnitude()) continue;
        // Each kept triangle gets three vertices of its own, so nothing from a dropped face ends
        // up in the mesh.
        for (int k = 0; k < 3; ++k) index[k] = b.AddVertex(p[k]);
        b.AddTriangle(index[0], index[1], index[2], colour);
    }
}

// A wheel: a short cylinder on its side, its axle along x.
void Wheel(MeshBuilder& b, Vector3 centre, float radius, float width) {
    auto tyre = MeshBuilder::Cylinder(radius, width, 8, TYRE);
    // The turn of -90 about z lays the cylinder's upward axis along +x. The cylinder grows from
    // its base, so starting half a width to the left centres the wheel on the given point.
    b.Add(tyre, Matrix4x4::TRS(centre + Vector3{-width * 0.5f, 0, 0}, Quaternion::Euler(0, 0, -90), Vector3::one));
}

} // namespace

namespace {
// Shared by the building and its decals, which would float or sink if only one of them changed.
// The heights stack: plinth to 0.25, walls to 2.45, roof ridge at 3.45.
constexpr float CENTRE_WIDTH = 4.6f, CENTRE_DEPTH = 3.2f, CENTRE_HEIGHT = 2.2f, PLINTH = 0.25f, ROOF_HEIGHT = 1.0f;
} // namespace

std::shared_ptr<engine::Mesh> RescueCentre() {
    MeshBuilder b;
    // A low plinth, the walls and a roof with eaves.
    b.AddBox({CENTRE_WIDTH + 0.3f, PLINTH, CENTRE_DEPTH + 0.3f}, {0, PLINTH * 0.5f, 0}, TRIM);
    Walls(b, {CENTRE_WIDTH, CENTRE_HEIGHT, CENTRE_DEPTH}, {0, PLINTH + CENTRE_HEIGHT * 0.5f, 0}, WALL);
    b.Add(MeshBuilder::GableRoof({CENTRE_WIDTH + 0.5f, ROOF_HEIGHT, CENTRE_DEPTH + 0.6f}, ROOF_RED),
          At({0, PLINTH + CENTRE_HEIGHT, 0}));
    // A sign by the door: a white board with the red cross on a post.
    const float signX = -CENTRE_WIDTH * 0.5f - 0.7f, front = -CENTRE_DEPTH * 0.5f;
    b.AddBox({0.12f, 1.3f, 0.12f}, {signX, 0.65f, front - 0.3f}, TRIM);
    b.AddBox({0.9f, 0.9f, 0.1f}, {signX, 1.55f, front - 0.3f}, WHITE);
    return MeshBuilder::Refined(*b.Build("RescueCentre"), 0.8f);
}

std::shared_ptr<engine::Mesh> RescueCentreDecals() {
    MeshBuilder b;
    // Decals are 0.06 thick and centred 0.03 outside the wall, so their backs touch it and their
    // faces stand 0.06 proud: the front wall is at z = -1.6 and the faces are at -1.66.
    const float front = -CENTRE_DEPTH * 0.5f - 0.03f, back = CENTRE_DEPTH * 0.5f + 0.03f;
    // The red cross over the door, the door and the windows.
    b.AddBox({0.9f, 0.28f, 0.06f}, {0, 1.85f, front}, CROSS_RED);
    b.AddBox({0.28f, 0.9f, 0.06f}, {0, 1.85f, front}, CROSS_RED);
    b.AddBox({0.8f, 1.05f, 0.06f}, {0, PLINTH + 0.525f, front}, DOOR);
    for (float x : {-1.5f, 1.5f}) {
        b.AddBox({0.8f, 0.6f, 0.06f}, {x, 1.35f, front}, WINDOW);
        b.AddBox({0.8f, 0.6f, 0.06f}, {x, 1.35f, back}, WINDOW);
    }
    // A white plate with the red cross on the front slope of the roof, read from above.
    const float run = (CENTRE_DEPTH + 0.6f) * 0.5f, rise = ROOF_HEIGHT;
    // The roof overhangs, so its slope is worked out from the roof's depth and not the walls': a
    // run of 1.9 and a rise of 1 give about 27.8 degrees.
    const float slope = std::atan2(rise, run) * engine::Mathf::Rad2Deg;
    const Vector3 normal = Vector3{0, run, -rise}.Normalized();
    // The middle of the front slope, halfway up the rise and halfway out to the eaves.
    const Vector3 onRoof = Vector3{0, PLINTH + CENTRE_HEIGHT + rise * 0.5f, -run * 0.5f};
    const Quaternion tilt = Quaternion::Euler(-slope, 0, 0);
    auto flat = [&](Vector3 size, float lift, Color32 colour) {
        b.Add(MeshBuilder::Box(size, colour), Matrix4x4::TRS(onRoof + normal * lift, tilt, Vector3::one));
    };
    // Lift is measured along the slope's normal to the middle of each slab. The plate's face ends
    // 0.05 above the roof and the cross's 0.08, so the red is not level with the white.
    flat({1.3f, 0.04f, 1.1f}, 0.03f, WHITE);
    flat({0.9f, 0.04f, 0.28f}, 0.06f, CROSS_RED);
    flat({0.28f, 0.04f, 0.8f}, 0.06f, CROSS_RED);
    // The board is 0.1 thick and centred 0.3 in front of the wall, so its face is 0.35 out. The
    // cross, 0.04 thick and centred 0.37 out, rests exactly on that face.
    const float signX = -CENTRE_WIDTH * 0.5f - 0.7f, sign = -CENTRE_DEPTH * 0.5f - 0.3f - 0.07f;
    b.AddBox({0.6f, 0.18f, 0.04f}, {signX, 1.55f, sign}, CROSS_RED);
    b.AddBox({0.18f, 0.6f, 0.04f}, {signX, 1.55f, sign}, CROSS_RED);
    return MeshBuilder::Refined(*b.Build("RescueCentreDecals"), 0.35f);
}

namespace {
// The truck's decals are placed from this width too, so the crosses and side windows follow the
// sides when it changes.
constexpr float TRUCK_WIDTH = 0.72f;
} // namespace

std::shared_ptr<engine::Mesh> RescueTruck() {
    MeshBuilder b;
    const float w = TRUCK_WIDTH;
    // Chassis, the box at the back and the cab at the front (+z).
    Walls(b, {w, 0.16f, 1.3f}, {0, 0.22f, 0}, TRUCK_DARK);
    // The box and the cab both stand on the chassis top at 0.3; the box reaches 0.85 and the cab
    // 0.72. The decals repeat these heights as plain numbers.
    b.AddBox({w, 0.55f, 0.8f}, {0, 0.575f, -0.22f}, TRUCK_GREEN);
    b.AddBox({w * 0.96f, 0.42f, 0.42f}, {0, 0.51f, 0.42f}, TRUCK_GREEN);
    for (float z : {-0.4f, 0.4f})
        for (float x : {-w * 0.5f, w * 0.5f}) Wheel(b, {x, 0.16f, z}, 0.16f, 0.12f);
    return MeshBuilder::Refined(*b.Build("RescueTruck"), 0.3f);
}

std::shared_ptr<engine::Mesh> RescueTruckDecals() {
    MeshBuilder b;
    const float w = TRUCK_WIDTH;
    // Windscreen and side windows of the cab.
    b.AddBox({w * 0.8f, 0.2f, 0.04f}, {0, 0.6f, 0.64f}, WINDOW);
    for (float x : {-w * 0.49f, w * 0.49f}) b.AddBox({0.04f, 0.18f, 0.26f}, {x, 0.6f, 0.43f}, WINDOW);
    // White crosses on both sides and the roof of the box, and a beacon on the cab.
    for (float x : {-w * 0.5f - 0.02f, w * 0.5f + 0.02f}) {
        b.AddBox({0.03f, 0.1f, 0.36f}, {x, 0.6f, -0.22f}, WHITE);
        b.AddBox({0.03f, 0.36f, 0.1f}, {x, 0.6f, -0.22f}, WHITE);
    }
    // The roof cross rests on the box top at 0.85 and the beacon on the cab top at 0.72, each
    // centred half its own thickness higher.
    b.AddBox({0.36f, 0.03f, 0.1f}, {0, 0.865f, -0.22f}, WHITE);
    b.AddBox({0.1f, 0.03f, 0.36f}, {0, 0.865f, -0.22f}, WHITE);
    b.AddBox({0.22f, 0.08f, 0.1f}, {0, 0.76f, 0.42f}, LAMP);
    return MeshBuilder::Refined(*b.Build("RescueTruckDecals"), 0.2f);
}

namespace {
constexpr float HOUSE_DEPTH = 2.0f;
} // namespace

std::shared_ptr<engine::Mesh> House(int variant) {
    static constexpr Color32 WALLS[] = {{0xFF, 0xEE, 0xCC, 255}, {0xF4, 0xE0, 0xD0, 255}, {0xE8, 0xF0, 0xDA, 255}};
    static constexpr Color32 ROOFS[] = {{0xB8, 0x5C, 0x38, 255}, {0x8E, 0x5B, 0x3E, 255}, {0xC7, 0x74, 0x3E, 255}};
    // Wraps any integer into 0..2. The remainder of a negative number is negative in C++, so 3 is
    // added before the second one: -1 gives 2.
    int v = ((variant % 3) + 3) % 3;
    MeshBuilder b;
    const float width = 2.6f, depth = HOUSE_DEPTH, height = 1.5f;
    b.AddBox({width, height, depth}, {0, height * 0.5f, 0}, WALLS[v]);
    b.Add(MeshBuilder::GableRoof({width + 0.35f, 1.1f, depth + 0.4f}, ROOFS[v]), At({0, height, 0}));
    // The chimney runs from 1.85 to 2.55. Its foot is buried in the roof, which hides the join
    // with the slope, and its top stays just under the ridge at 2.6.
    b.AddBox({0.28f, 0.7f, 0.28f}, {width * 0.28f, height + 0.7f, 0.35f}, {0x8A, 0x6E, 0x5C, 255});
    return MeshBuilder::Refined(*b.Build("House"), 0.8f);
}

std::shared_ptr<engine::Mesh> HouseDecals() {
    MeshBuilder b;
    const float front = -HOUSE_DEPTH * 0.5f - 0.03f;
    b.AddBox({0.5f, 0.85f, 0.06f}, {-0.6f, 0.425f, front}, WOOD);
    b.AddBox({0.55f, 0.45f, 0.06f}, {0.55f, 0.9f, front}, WINDOW);
    return MeshBuilder::Refined(*b.Build("HouseDecals"), 0.35f);
}

std::shared_ptr<engine::Mesh> Tree(int variant) {
    MeshBuilder b;
    if (variant % 2 == 0) {
        b.Add(MeshBuilder::Cylinder(0.14f, 0.5f, 6, TRUNK));
        // The parts overlap on purpose: the lower cone starts at 0.4, under the trunk's top at
        // 0.5, and the upper cone at 1.1, under the lower one's tip at 1.7, so no gap shows.
        b.Add(MeshBuilder::Cone(0.75f, 1.3f, 7, LEAVES_DARK), At({0, 0.4f, 0}));
        b.Add(MeshBuilder::Cone(0.55f, 1.0f, 7, LEAVES_LIGHT), At({0, 1.1f, 0}));
    } else {
        b.Add(MeshBuilder::Cylinder(0.13f, 0.8f, 6, TRUNK));
        b.Add(MeshBuilder::Sphere(0.65f, 7, 4, LEAVES_LIGHT), At({0, 1.25f, 0}));
    }
    return b.Build("Tree");
}

std::shared_ptr<engine::Mesh> Rock(int variant) {
    MeshBuilder b;
    auto stone = MeshBuilder::Sphere(0.5f, 6, 3, variant % 2 ? ROCK_LIGHT : ROCK);
    // Flattened to a half height of 0.3 but centred at 0.18, the stone sinks 0.12 below y = 0, so
    // it still meets the ground on a gentle slope.
    b.Add(stone, Matrix4x4::TRS({0, 0.18f, 0}, Quaternion::Euler(0, 25.0f * static_cast<float>(variant), 0),
                                {1.0f, 0.6f, 0.8f}));
    if (variant % 3 == 0)
        b.Add(MeshBuilder::Sphere(0.3f, 5, 3, ROCK), Matrix4x4::TRS({0.45f, 0.1f, 0.2f}, Quaternion::identity, {1, 0.7f, 1}));
    return b.Build("Rock");
}

std::shared_ptr<engine::Mesh> FenceSection(float length) {
    MeshBuilder b;
    b.AddBox({0.1f, 0.55f, 0.1f}, {0, 0.275f, 0}, WOOD);
    // The rails start at the post and have none at their far end, so sections set end to end share
    // posts. A length of 0 leaves just the post to be seen, which is how a fence is closed off.
    for (float y : {0.22f, 0.42f}) b.AddBox({length, 0.06f, 0.04f}, {length * 0.5f, y, 0}, WOOD_LIGHT);
    return b.Build("Fence");
}

} // namespace wildmend::MapModels
