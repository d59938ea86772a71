/*
 * Builds the rescue centre's low-detail figures and furniture from simple solids, with no model
 * files. Each public function fills a MeshBuilder of its own and returns a new named mesh, so
 * callers who want to share one must keep it. An animal comes as two meshes, body and face,
 * modelled in the same coordinates: put at the same place they fit, and healing only needs the
 * face changed. Heights count up from a floor at 0, and faces look along positive z.
 */
#include "scenes/RescueCentreModels.h"

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshBuilder.h"

namespace wildmend::RescueCentreModels {

namespace {

using engine::Color32;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

// Bodies and faces draw on the same palette, such as GREY_LIGHT for the raccoon's belly, tail and
// muzzle, so a change here keeps the two meshes matched.
constexpr Color32 GREY{0x9A, 0x9C, 0xA3, 255};
constexpr Color32 GREY_LIGHT{0xC9, 0xCB, 0xD0, 255};
constexpr Color32 MASK{0x3B, 0x3A, 0x40, 255};
constexpr Color32 BROWN{0xD2, 0xA6, 0x79, 255};
constexpr Color32 BROWN_DARK{0x9C, 0x6B, 0x45, 255};
constexpr Color32 CREAM{0xF3, 0xE2, 0xC8, 255};
constexpr Color32 EYE{0x2B, 0x24, 0x22, 255};
constexpr Color32 WHITE{0xFF, 0xFF, 0xFF, 255};
constexpr Color32 NOSE{0x30, 0x28, 0x28, 255};
constexpr Color32 BANDAGE{0xF6, 0xF3, 0xEE, 255};
constexpr Color32 WOOD{0xB0, 0x80, 0x56, 255};
constexpr Color32 WOOD_DARK{0x8A, 0x5E, 0x3A, 255};
constexpr Color32 STEEL{0xB8, 0xC2, 0xCC, 255};
constexpr Color32 TEAL{0x4F, 0xB3, 0xAE, 255};
constexpr Color32 SHEET{0xF9, 0xF7, 0xF2, 255};
constexpr Color32 BLANKET{0x7C, 0xB9, 0xE8, 255};
constexpr Color32 LAMP{0xFF, 0xC8, 0x3D, 255};

// Scales first, then turns, then moves, so the scale follows the part's own axes. Scale comes
// before rotation in these parameters but after it in TRS.
Matrix4x4 At(Vector3 p, Vector3 scale = Vector3::one, Quaternion r = Quaternion::identity) {
    return Matrix4x4::TRS(p, r, scale);
}

// The scale turns the sphere into an egg shape whose half size is radius times scale. The head,
// 0.27 x 0.95 about a height of 0.74, reaches from 0.48 to 1.0. Small parts pass fewer segments
// and rings to save triangles.
void Ball(MeshBuilder& b, float radius, Vector3 centre, Vector3 scale, Color32 colour, int segments = 8, int rings = 5) {
    b.Add(MeshBuilder::Sphere(radius, segments, rings, colour), At(centre, scale));
}

// The round, big-headed body both animals share.
void Body(MeshBuilder& b, Color32 fur, Color32 belly) {
    // The body reaches up to 0.3 + 0.285 = 0.585 and the head down to 0.48; this overlap joins
    // them without a neck, so moving one may open a gap.
    Ball(b, 0.3f, {0, 0.3f, 0}, {1.0f, 0.95f, 0.9f}, fur);
    Ball(b, 0.17f, {0, 0.28f, 0.16f}, {1.0f, 1.1f, 0.6f}, belly, 6, 4);
    // Feet.
    Ball(b, 0.09f, {-0.14f, 0.06f, 0.14f}, {1, 0.7f, 1.2f}, fur, 6, 3);
    // 0.09 x 0.7 = 0.063 about a height of 0.06 puts the soles at the floor.
    Ball(b, 0.09f, {0.14f, 0.06f, 0.14f}, {1, 0.7f, 1.2f}, fur, 6, 3);
    // Head.
    Ball(b, 0.27f, {0, 0.74f, 0.04f}, {1.1f, 0.95f, 1.0f}, fur, 10, 6);
}

// Eyes and nose on the front of the head; a sad brow shows that it needs help,
// a raised, level brow and a smile that it is well again.
void Face(MeshBuilder& b, float eyeSpread, bool healed) {
    // The positions are fitted to the head in Body, whose front lies at 0.04 + 0.27 = 0.31. Moving
    // or resizing the head means moving these parts too, or they sink in or float.
    for (float side : {-1.0f, 1.0f}) {
        Ball(b, 0.055f, {side * eyeSpread, 0.78f, 0.27f}, {1, 1.1f, 0.5f}, EYE, 6, 3);
        // The glint's 0.015 is not mirrored: with a spread of 0.1 it lies at -0.085 and 0.115, so
        // both eyes catch light from the same side.
        Ball(b, 0.018f, {side * eyeSpread + 0.015f, 0.8f, 0.3f}, {1, 1, 0.5f}, WHITE, 4, 2);
        b.Add(MeshBuilder::Box({0.09f, 0.018f, 0.02f}, EYE),
              At({side * eyeSpread, healed ? 0.88f : 0.86f, 0.27f}, Vector3::one,
                 Quaternion::Euler(0, 0, healed ? 0.0f : side * 14.0f)));
    }
    Ball(b, 0.045f, {0, 0.69f, 0.31f}, {1.2f, 0.8f, 0.7f}, NOSE, 6, 3);
    // Three bars 0.05 wide stand 0.04 apart, so they overlap into one mouth; the outer two sit
    // 0.008 higher and are turned by 30 degrees in opposite directions.
    if (healed)
        // The smile: a short bar under the nose with its ends turned up.
        for (float side : {-1.0f, 0.0f, 1.0f})
            b.Add(MeshBuilder::Box({0.05f, 0.016f, 0.02f}, EYE),
                  At({side * 0.04f, side == 0 ? 0.62f : 0.628f, 0.32f}, Vector3::one,
                     Quaternion::Euler(0, 0, side * 30.0f)));
}

} // namespace

// Body, ears and tail only; without the mesh from RaccoonFace the head is blank.
std::shared_ptr<engine::Mesh> Raccoon() {
    MeshBuilder b;
    Body(b, GREY, GREY_LIGHT);
    // Pointed ears.
    for (float side : {-1.0f, 1.0f})
        b.Add(MeshBuilder::Cone(0.08f, 0.16f, 5, MASK), At({side * 0.17f, 0.94f, 0.0f}, Vector3::one,
                                                           Quaternion::Euler(0, 0, -side * 18.0f)));
    // The ringed tail curling up behind.
    for (int i = 0; i < 5; ++i) {
        float t = static_cast<float>(i);
        // From i = 0 to 4 the radius shrinks from 0.085 to 0.057, the height grows from 0.12 to
        // 0.52 and the tilt goes from -30 to 2 degrees, which makes the curl. Odd rings are dark,
        // so the tail starts and ends light.
        b.Add(MeshBuilder::Cylinder(0.085f - 0.007f * t, 0.11f, 7, i % 2 ? MASK : GREY_LIGHT),
              At({0.18f + 0.05f * t, 0.12f + 0.1f * t, -0.28f - 0.03f * t}, Vector3::one,
                 Quaternion::Euler(-20.0f, 0, -30.0f + 8 * t)));
    }
    return b.Build("Raccoon");
}

// The healed face drops the bandage as well as changing the look. The bandage belongs here and not
// to the body, so that one body mesh serves both states.
std::shared_ptr<engine::Mesh> RaccoonFace(bool healed) {
    MeshBuilder b;
    // The dark mask across the eyes, then the muzzle, eyes and nose on it.
    Ball(b, 0.2f, {0, 0.78f, 0.19f}, {1.25f, 0.42f, 0.5f}, MASK, 8, 4);
    Ball(b, 0.11f, {0, 0.68f, 0.24f}, {1.1f, 0.7f, 0.7f}, GREY_LIGHT, 6, 3);
    Face(b, 0.1f, healed);
    // A bandage round the paw.
    if (!healed) b.Add(MeshBuilder::Cylinder(0.1f, 0.06f, 6, BANDAGE), At({0.14f, 0.05f, 0.15f}));
    return b.Build(healed ? "RaccoonHealedFace" : "RaccoonFace");
}

std::shared_ptr<engine::Mesh> Puppy() {
    MeshBuilder b;
    Body(b, BROWN, CREAM);
    // Floppy ears hanging at the sides of the head.
    for (float side : {-1.0f, 1.0f})
        b.Add(MeshBuilder::Box({0.09f, 0.26f, 0.14f}, BROWN_DARK),
              At({side * 0.29f, 0.68f, 0.02f}, Vector3::one, Quaternion::Euler(0, 0, side * 14.0f)));
    // A short tail.
    b.Add(MeshBuilder::Cylinder(0.045f, 0.2f, 6, BROWN_DARK), At({0, 0.3f, -0.3f}, Vector3::one, Quaternion::Euler(-50, 0, 0)));
    return b.Build("Puppy");
}

std::shared_ptr<engine::Mesh> PuppyFace(bool healed) {
    MeshBuilder b;
    // The muzzle's front is at 0.22 + 0.0975 = 0.3175 and the nose reaches 0.3415, so the nose
    // stays visible on it.
    Ball(b, 0.13f, {0, 0.68f, 0.22f}, {1.2f, 0.75f, 0.75f}, CREAM, 6, 3);
    Face(b, 0.11f, healed);
    // A bandage round the head.
    if (!healed)
        b.Add(MeshBuilder::Box({0.46f, 0.06f, 0.05f}, BANDAGE),
              At({0, 0.93f, 0.22f}, Vector3::one, Quaternion::Euler(0, 0, -8)));
    return b.Build(healed ? "PuppyHealedFace" : "PuppyFace");
}

// Matches the kind exactly, capitals included. An empty or unknown kind gives nullptr, so the
// result must be checked before it is drawn.
std::shared_ptr<engine::Mesh> Prop(std::string_view kind) {
    MeshBuilder b;
    if (kind == "Desk") {
        b.AddBox({1.3f, 0.62f, 0.55f}, {0, 0.31f, 0}, WOOD);
        b.AddBox({1.4f, 0.06f, 0.62f}, {0, 0.65f, 0}, WOOD_DARK);
        b.AddBox({0.32f, 0.22f, 0.04f}, {0.3f, 0.8f, -0.1f}, TEAL);
    } else if (kind == "Table") {
        // Legs of 0.55 centred at 0.275 stand on the floor. The top fills 0.55 to 0.63 and the pad
        // 0.63 to 0.67, so a new leg height shifts everything above.
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.25f, 0.25f}) b.AddBox({0.07f, 0.55f, 0.07f}, {x, 0.275f, z}, STEEL);
        b.AddBox({1.25f, 0.08f, 0.7f}, {0, 0.59f, 0}, STEEL);
        b.AddBox({1.1f, 0.04f, 0.6f}, {0, 0.65f, 0}, TEAL);
    } else if (kind == "Lamp") {
        b.Add(MeshBuilder::Cylinder(0.22f, 0.05f, 8, STEEL), At(Vector3::zero));
        // The pole starts at 0.05, the thickness of the disc under it.
        b.Add(MeshBuilder::Cylinder(0.04f, 1.2f, 6, STEEL), At({0, 0.05f, 0}));
        b.Add(MeshBuilder::Cone(0.3f, 0.25f, 8, LAMP), At({0, 1.05f, 0}));
    } else if (kind == "Bed") {
        b.AddBox({0.9f, 0.35f, 1.35f}, {0, 0.175f, 0}, WOOD);
        b.AddBox({0.84f, 0.14f, 1.28f}, {0, 0.41f, 0}, SHEET);
        // At 0.86 against the mattress's 0.84 the blanket hangs over by 0.01 on each side, which
        // keeps their faces from flickering in one plane. It ends at z = -0.1, clear of the pillow
        // that starts at -0.3.
        b.AddBox({0.86f, 0.1f, 0.7f}, {0, 0.5f, 0.25f}, BLANKET);
        b.AddBox({0.6f, 0.12f, 0.3f}, {0, 0.52f, -0.45f}, SHEET);
    } else {
        return nullptr;
    }
    return b.Build(std::string(kind));
}

} // namespace wildmend::RescueCentreModels
