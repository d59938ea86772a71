// Physics ray casts: layers, lengths, ordering, oriented boxes, terrain and bad input.

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshRenderer.h"
#include "../scene3d/Scene3DTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
namespace {

using testing_support::Near;
using testing_support::Scene3DTest;

// Fixture that adds collider placement and a standard ray to the shared 3D scene support.
class RaycastTest : public Scene3DTest {
protected:
    // Creates a named object, sets its layer before the collider is added, and passes the
    // remaining arguments to the collider's constructor. The returned pointer belongs to the scene
    // object, so it dies with that object.
    template <class T, class... Args>
    T* Place(const char* name, Vector3 position, int layer, Args&&... args) {
        Transform* t = Make(name, position);
        t->GetSceneObject().Layer = layer;
        return t->GetSceneObject().AddComponent<T>(std::forward<Args>(args)...);
    }

    // True when the fields listed here hold their cleared values, which is what a miss must leave
    // behind. TriangleIndex is not compared.
    static bool Empty(const RaycastHit& hit) {
        return hit.Point == Vector3::zero && hit.Normal == Vector3::zero && hit.Distance == 0.0f && !hit.Collider &&
               !hit.SceneObject;
    }

    // Starting at x = -10 with a unit direction, the distance to a surface at x is x + 10.
    const Ray alongX{{-10, 0, 0}, {1, 0, 0}};
};

TEST_F(RaycastTest, LayerMaskAndLengthChooseWhatIsHit) {
    int ground = PhysicsLayers::NameToLayer("MapCollider");
    // A missing layer is reported as -1, so this stops the test before a bad layer is given to a
    // collider.
    ASSERT_GE(ground, 0);
    Place<BoxCollider>("near", {0, 0, 0}, PhysicsLayers::DEFAULT);
    Place<BoxCollider>("far", {5, 0, 0}, ground);
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // The boxes have the default size of 1, so their front faces are at x = -0.5 and x = 4.5,
    // giving 9.5 and 14.5. The length limit is inclusive: 14.5 reaches the far box and 14.4 does
    // not. A mask that leaves out the near box's layer lets the ray pass through it.
    const std::vector<Case> cases = {
        {"everything", Mathf::Infinity, Physics::ALL_LAYERS, "near", 9.5f},
        {"ground only", Mathf::Infinity, PhysicsLayers::GetMask({"MapCollider"}), "far", 14.5f},
        {"ground within reach", 14.5f, PhysicsLayers::GetMask({"MapCollider"}), "far", 14.5f},
        {"ground out of reach", 14.4f, PhysicsLayers::GetMask({"MapCollider"}), nullptr, 0},
        {"too short for either", 9.0f, Physics::ALL_LAYERS, nullptr, 0},
        {"no layers", Mathf::Infinity, 0, nullptr, 0},
        {"both named", Mathf::Infinity, PhysicsLayers::GetMask({"Default", "MapCollider"}), "near", 9.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        hit.Distance = 123; // a miss must not leave stale values behind
        bool found = Physics::Raycast(alongX, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            EXPECT_TRUE(Empty(hit));
            continue;
        }
        EXPECT_EQ(hit.SceneObject->Name, c.expected);
        EXPECT_EQ(&hit.Collider->GetSceneObject(), hit.SceneObject.Get());
        EXPECT_NEAR(hit.Distance, c.distance, 1e-4f);
        // The normal points back against the ray, out of the face that was entered.
        EXPECT_TRUE(Near(hit.Normal, {-1, 0, 0}));
        EXPECT_TRUE(Near(hit.Point, alongX.GetPoint(c.distance)));
    }
}

TEST_F(RaycastTest, RaycastAllReturnsEachColliderNearestFirst) {
    // Made far to near, so the registry order is the reverse of the answer.
    Place<SphereCollider>("third", {8, 0, 0}, 0, 1.0f);
    Place<BoxCollider>("second", {4, 0, 0}, 0);
    Place<SphereCollider>("first", {0, 0, 0}, 0, 0.5f);
    // Spans y from 4.5 to 5.5, so the ray along y = 0 passes beneath it and only three hits
    // remain.
    Place<BoxCollider>("aside", {4, 5, 0}, 0);
    auto hits = Physics::RaycastAll(alongX);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].SceneObject->Name, "first");
    EXPECT_EQ(hits[1].SceneObject->Name, "second");
    EXPECT_EQ(hits[2].SceneObject->Name, "third");
    // The sphere at x = 8 with radius 1 is entered at x = 7, which is 17 from the start.
    EXPECT_NEAR(hits[2].Distance, 17.0f, 1e-4f);
    // The second box is entered at 3.5 + 10 = 13.5, within 14, while the third object at 17 is cut
    // off.
    EXPECT_EQ(Physics::RaycastAll(alongX, 14.0f).size(), 2u);
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(alongX, nearest));
    EXPECT_EQ(nearest.SceneObject->Name, "first");
}

TEST_F(RaycastTest, BoxTurnsAndScalesWithItsTransform) {
    // The argument is the full size, so each half is 1 and the near face at x = -1 is 9 away.
    auto* box = Place<BoxCollider>("box", {0, 0, 0}, 0, Vector3{2, 2, 2});
    Transform* t = box->GetSceneObject().GetComponent<Transform>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongX, hit));
    EXPECT_NEAR(hit.Distance, 9.0f, 1e-4f);

    t->SetLocalEulerAngles({0, 45, 0}); // a corner now points at the ray
    ASSERT_TRUE(Physics::Raycast(alongX, hit));
    // The corner is half the diagonal of a 2 by 2 square from the centre, sqrt(2) or about 1.414,
    // so the ray travels about 8.586.
    EXPECT_NEAR(hit.Distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 0.0f, 1e-5f);
    // The ray meets the edge shared by two faces, and either face may supply the normal. Both have
    // an x part of size 0.7071, so only the size is compared.
    EXPECT_NEAR(std::fabs(hit.Normal.x), std::sqrt(0.5f), 1e-4f) << "a face normal, turned by 45 degrees";

    t->SetLocalEulerAngles({0, 0, 0});
    t->SetLocalScale({3, 1, 1});
    box->Center = {1, 0, 0};
    ASSERT_TRUE(Physics::Raycast(alongX, hit));
    // The box now spans x = 0 to 6: centre 1 * 3 = 3, half size 1 * 3 = 3. If the centre were not
    // scaled, the face would be at -2 and the distance 8.
    EXPECT_NEAR(hit.Distance, 10.0f, 1e-4f) << "centre 1 and half size 1, both stretched by 3 along x";

    Ray fromInside{{0.5f, 0, 0}, {1, 0, 0}};
    EXPECT_FALSE(Physics::Raycast(fromInside, hit)) << "a ray starting inside a box does not hit it";
}

// A grid of 100 by 100 one-unit cells covering -50 to 50 on both axes. The height treats x and z
// differently, so swapped axes would give wrong heights.
MeshBuilder::TerrainSettings Hills() {
    MeshBuilder::TerrainSettings settings;
    settings.CellsX = 100;
    settings.CellsZ = 100;
    settings.CellSize = 1.0f;
    settings.Origin = {-50, 0, -50};
    settings.Height = [](float x, float z) { return 2.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f) + 0.01f * x; };
    return settings;
}

TEST_F(RaycastTest, TerrainHitHeightMatchesTheHeightFunction) {
    auto settings = Hills();
    auto terrain = MeshBuilder::Terrain(settings);
    // Two triangles per cell: 100 * 100 * 2.
    ASSERT_EQ(terrain->TriangleCount(), 20000);
    Transform* t = Make("ground", {0, 0, 0});
    t->GetSceneObject().Layer = PhysicsLayers::MAP_COLLIDER;
    // The renderer must come first, because the collider added next without arguments looks for
    // its mesh.
    t->GetSceneObject().AddComponent<MeshRenderer>(terrain);
    t->GetSceneObject().AddComponent<MeshCollider>(); // takes the renderer's mesh
    int mask = PhysicsLayers::GetMask({"MapCollider"});
    // Straight down at grid points (where the surface is exactly the function) and at slants.
    for (float x : {-49.0f, -12.0f, 0.0f, 7.0f, 33.0f})
        for (float z : {-40.0f, -3.0f, 0.0f, 21.0f, 49.0f}) {
            RaycastHit hit;
            // Starting at y = 50 with length 100, the ray reaches down to -50, well below the
            // lowest hill.
            ASSERT_TRUE(Physics::Raycast({{x, 50, z}, Vector3::down}, hit, 100.0f, mask)) << x << "," << z;
            EXPECT_NEAR(hit.Point.y, settings.Height(x, z), 1e-3f) << x << "," << z;
            EXPECT_GT(hit.Normal.y, 0.0f) << "the ground faces up";
            EXPECT_GE(hit.TriangleIndex, 0);
        }
    // Between grid points the surface is the triangle's plane: within the cell's spread.
    RaycastHit slanted;
    // This direction is not of unit length and lands inside a cell, so the looser tolerance allows
    // for the flat triangle standing in for the curved function.
    ASSERT_TRUE(Physics::Raycast({{0.3f, 30, -20.7f}, Vector3{0.2f, -1, 0.4f}}, slanted, Mathf::Infinity, mask));
    EXPECT_NEAR(slanted.Point.y, settings.Height(slanted.Point.x, slanted.Point.z), 0.1f);

    // Moved with its transform, and rebuilt when the mesh changes.
    t->SetPosition({0, 10, 0});
    RaycastHit raised;
    ASSERT_TRUE(Physics::Raycast({{7, 50, 21}, Vector3::down}, raised, 100.0f, mask));
    EXPECT_NEAR(raised.Point.y, settings.Height(7, 21) + 10, 1e-3f);
    settings.Height = [](float, float) { return -5.0f; };
    auto flat = MeshBuilder::Terrain(settings);
    // Changes the vertices inside the same mesh object that the collider holds, so any search data
    // built from the old heights must be refreshed before the next cast.
    terrain->SetVertices(flat->Vertices());
    ASSERT_TRUE(Physics::Raycast({{7, 50, 21}, Vector3::down}, raised, 100.0f, mask));
    // The flat height of -5 plus the transform's 10 gives 5, so the new vertices and the earlier
    // move both count.
    EXPECT_NEAR(raised.Point.y, 5.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({{7, 50, 21}, Vector3::up}, raised, 100.0f, mask)) << "pointing away";
    EXPECT_FALSE(Physics::Raycast({{70, 50, 21}, Vector3::down}, raised, 100.0f, mask)) << "beside the terrain";
}

TEST_F(RaycastTest, BadRaysEmptyMeshesAndSwitchedOffCollidersHitNothing) {
    auto* box = Place<BoxCollider>("box", {0, 0, 0}, 0);
    // Both meshless colliders stand between the ray's start at -10 and the box, so any false hit
    // on them would be nearer than the box.
    auto* empty = Place<MeshCollider>("empty mesh", {-5, 0, 0}, 0, std::make_shared<Mesh>("empty"));
    Place<MeshCollider>("no mesh", {-6, 0, 0}, 0);
    (void)empty;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
    };
    // The box lies straight ahead of x = -10, so a good ray would hit it and each miss comes from
    // the bad value. The last two rows use a good ray and spoil only the length.
    const std::vector<Case> bad = {
        {"zero direction", {{-10, 0, 0}, {0, 0, 0}}, Mathf::Infinity},
        {"NaN direction", {{-10, 0, 0}, {nan, 0, 0}}, Mathf::Infinity},
        {"NaN origin", {{nan, 0, 0}, {1, 0, 0}}, Mathf::Infinity},
        {"negative length", alongX, -1.0f},
        {"NaN length", alongX, nan},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(c.ray, hit, c.maxDistance));
        EXPECT_TRUE(Empty(hit));
        EXPECT_TRUE(Physics::RaycastAll(c.ray, c.maxDistance).empty());
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongX, hit));
    EXPECT_EQ(hit.SceneObject->Name, "box") << "the empty meshes in front are passed through";
    ASSERT_TRUE(Physics::Raycast({{-10, 0, 0}, {1e-3f, 0, 0}}, hit)) << "a short direction is normalised";
    // Distance is in world units, not multiples of the given direction. Measured in steps of 0.001
    // it would have been 9500.
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-4f);

    // The collider, then its object, is switched off and on again, so each switch is tested alone
    // and a collider that returns must be found again.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(alongX, hit));
    box->SetEnabled(true);
    box->GetSceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(alongX, hit));
    box->GetSceneObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(alongX, hit));
    // The box pointer must not be used after this line. The last cast shows that the destroyed
    // collider no longer takes part.
    DestroyImmediate(&box->GetSceneObject());
    EXPECT_FALSE(Physics::Raycast(alongX, hit));
}

TEST(PhysicsLayersTest, NamedLayersAndMasks) {
    EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
    for (const char* name : {"MapCollider", "UI", "Vehicle", "Markers"}) {
        int layer = PhysicsLayers::NameToLayer(name);
        ASSERT_GT(layer, 0) << name;
        EXPECT_EQ(PhysicsLayers::LayerToName(layer), name);
    }
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(PhysicsLayers::LayerToName(32), "");
    EXPECT_EQ(PhysicsLayers::LayerToName(-1), "");
    LogCapture log;
    // An unknown name adds no bit and logs a warning, while the names around it still count. Layer
    // 0 supplies the 1.
    EXPECT_EQ(PhysicsLayers::GetMask({"Default", "Nowhere", "MapCollider"}),
              1 | (1 << PhysicsLayers::NameToLayer("MapCollider")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_TRUE(PhysicsLayers::SetLayerName(31, "Top"));
    // The shift is unsigned because bit 31 is the sign bit of an int. The mask is therefore
    // negative, yet still a valid layer set.
    EXPECT_EQ(PhysicsLayers::GetMask({"Top"}), static_cast<int>(1u << 31));
    // The name already belongs to layer 31, so a second layer is refused it. Valid layer numbers
    // end at 31, which is why 32 fails below.
    EXPECT_FALSE(PhysicsLayers::SetLayerName(30, "Top")) << "a name names one layer";
    EXPECT_FALSE(PhysicsLayers::SetLayerName(32, "Beyond"));
}

} // namespace
} // namespace engine
