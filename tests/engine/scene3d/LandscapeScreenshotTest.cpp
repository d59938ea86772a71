// A small map-like landscape drawn headless through the real renderer: the picture is
// saved for a look, and sampled where the camera says each thing is, which catches culling,
// sorting and shading going wrong.

#include "Scene3DTestSupport.h"

#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3DRenderSystem.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

namespace engine {
namespace {

using testing_support::Scene3DTest;

// Builds a small scene, draws it once and compares pixels with the colours below. Ground is the
// single source of height: terrain, road, house, trees and the sample points use it, so a change
// to it moves them together. SetUp installs the display, BuildLandscape fills the scene and sets
// the camera, and Sample projects a world point and reads the pixel there. Reading makes sense
// only after DrawFrame, so each change to the camera is followed by a new frame. Shading alters
// the colours, so objects are checked by channel gaps and limits, and only backgrounds by exact
// value.
constexpr Color32 GRASS_LIGHT{0x8C, 0xCB, 0x5E, 255};
constexpr Color32 GRASS_DARK{0x5E, 0x9E, 0x3F, 255};
constexpr Color32 WATER{0x5B, 0xB7, 0xE0, 255};
constexpr Color32 TRUNK{0x8A, 0x5A, 0x32, 255};
constexpr Color32 CANOPY{0x4A, 0x8C, 0x3A, 255};
constexpr Color32 WALL{0xF7, 0xF4, 0xEE, 255};
constexpr Color32 ROOF{0xD8, 0x43, 0x3B, 255};

const Vector3 POND{5, 0, 3};
const Vector3 HOUSE{-5, 0, 2};

// Two blends override the rolling hills. Within 2 units of POND the height is -0.9, and from 5
// units on the hills are untouched; around HOUSE it is 0.3 within 2 units, fading out by 4.5. The
// centres are about 10.05 apart, more than 5 + 4.5, so the blends never overlap and their order
// does not matter.
float Ground(float x, float z) {
    float h = 1.1f * std::sin(x * 0.23f) * std::cos(z * 0.19f) + 0.6f * std::sin((x + z) * 0.11f);
    // A hollow for the pond and a flat yard for the house.
    float pond = Vector3::Distance({x, 0, z}, POND);
    h = Mathf::Lerp(-0.9f, h, Mathf::SmoothStep(0.0f, 1.0f, (pond - 2.0f) / 3.0f));
    float yard = Vector3::Distance({x, 0, z}, HOUSE);
    return Mathf::Lerp(0.3f, h, Mathf::SmoothStep(0.0f, 1.0f, (yard - 2.0f) / 2.5f));
}

Color32 Mix(Color32 a, Color32 b, float t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        // The bytes are promoted to int before subtracting, so a falling channel works: 140 to 94
        // at t = 0.5 gives 117. Clamping t keeps the result between the two ends and the cast in
        // range.
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * Mathf::Clamp01(t)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

class LandscapeScreenshotTest : public Scene3DTest {
protected:
    void SetUp() override {
        std::string error;
        display = Display::Install(engine, DisplayConfig{true, 540, 960}, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the body can use
        // display without checking it.
        ASSERT_NE(display, nullptr) << error;
    }

    MeshRenderer* Place(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position,
                        Quaternion rotation = Quaternion::identity) {
        Transform* t = Make(name, position, rotation);
        return t->GetSceneObject().AddComponent<MeshRenderer>(std::move(mesh));
    }

    void BuildLandscape() {
        MeshBuilder::TerrainSettings terrain;
        terrain.CellsX = 40;
        terrain.CellsZ = 40;
        terrain.Origin = {-20, 0, -20};
        terrain.Height = Ground;
        terrain.ColorAt = [](float height, float slope) {
            // Flat ground at height 0.6 or lower gets t <= 0 and stays light; at height 0.6 a
            // slope value of 0.4 already gives 1, fully dark.
            return Mix(GRASS_LIGHT, GRASS_DARK, slope * 2.5f + (height - 0.6f) * 0.35f);
        };
        Place("Ground", MeshBuilder::Terrain(terrain), Vector3::zero);

        MeshBuilder::RoadSettings road;
        road.Width = 1.6f;
        road.Ground = Ground;
        // The road lies almost on the terrain, and triangles are painted far to near. The bias
        // counts the road as nearer, so grass at the same depth does not cover it.
        Place("Road", MeshBuilder::Road({{-20, 0, -7}, {-8, 0, -3}, {0, 0, -5}, {8, 0, -1}, {20, 0, -4}}, road),
              Vector3::zero)
            ->SortBias = 1.0f;
        // The surface at -0.35 is 0.55 above the bed of the hollow at -0.9.
        Place("Pond", MeshBuilder::Disc(2.6f, 14, WATER), {POND.x, -0.35f, POND.z})->SortBias = 1.0f;

        MeshBuilder house;
        // Box is centred on its origin, so lifting it by half its height stands it on y = 0 and
        // puts its top at 1.6, where the roof begins.
        house.Add(MeshBuilder::Box({2.6f, 1.6f, 2.0f}, WALL), Matrix4x4::Translate({0, 0.8f, 0}));
        house.Add(MeshBuilder::GableRoof({3.0f, 1.1f, 2.4f}, ROOF), Matrix4x4::Translate({0, 1.6f, 0}));
        // A building's big walls sort by their middles; the bias keeps the ground cells at
        // their foot from painting over them.
        Place("House", house.Build("House"), {HOUSE.x, Ground(HOUSE.x, HOUSE.z), HOUSE.z},
              Quaternion::Euler(0, 20, 0))
            ->SortBias = 0.5f;

        MeshBuilder tree;
        tree.Add(MeshBuilder::Cylinder(0.15f, 0.6f, 6, TRUNK));
        tree.Add(MeshBuilder::Cone(0.75f, 1.7f, 7, CANOPY), Matrix4x4::Translate({0, 0.5f, 0}));
        // One mesh is built and shared by the seven trees; only their transforms differ.
        auto treeMesh = tree.Build("Tree");
        for (Vector3 at : {Vector3{-9, 0, 6}, Vector3{-2, 0, 7}, Vector3{1, 0, 1}, Vector3{9, 0, 8},
                           Vector3{11, 0, -7}, Vector3{-12, 0, -9}, Vector3{3, 0, -9}})
            Place("Tree", treeMesh, {at.x, Ground(at.x, at.z) - 0.05f, at.z});

        Transform* cameraTransform = Make("Main Camera", {0, 17, -17}, Quaternion::Euler(45, 0, 0));
        camera = cameraTransform->GetSceneObject().AddComponent<Camera>();
        camera->IsMain = true;
    }

    // Call it after DrawFrame, since it reads the picture already drawn. The depth check matters
    // because a point behind the camera can still project inside the screen. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    Color32 Sample(Vector3 world) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(screen.z > 0 && screen.x >= 0 && screen.x < 540 && screen.y >= 0 && screen.y < 960)
            << world << " is off the screen";
        return renderer().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    Renderer& renderer() { return display->GetRenderer(); }

    Display* display = nullptr;
    Camera* camera = nullptr;
};

TEST_F(LandscapeScreenshotTest, HillsRoadTreesHouseAndPondShowWhereTheCameraSaysTheyAre) {
    BuildLandscape();
    RenderSystem* renderSystem = RenderSystem::Get();
    ASSERT_NE(renderSystem, nullptr);
    renderSystem->DrawFrame();
    std::string path = (std::filesystem::path(::testing::TempDir()) / "landscape.png").string();
    EXPECT_TRUE(renderer().SaveScreenshot(path));
    std::cout << "landscape picture: " << path << "\n";
    auto* system = engine.GetSystem<Scene3DRenderSystem>();
    ASSERT_NE(system, nullptr);
    // Forty by forty cells of two triangles make 3200 for the ground alone, so this limit leaves
    // room for culling but not for losing most of the land.
    EXPECT_GT(system->LastTriangleCount(), 1000);

    // Above the far edge of the land: the sky.
    Color32 sky = renderer().ReadPixel(270, 4);
    EXPECT_EQ(sky, (Color32{0xBF, 0xE6, 0xF5, 255}));
    // The point is on the front wall: half the 2.0 depth towards the camera, turned by the same 20
    // degrees as the house. Change one and the other must follow.
    Color32 wall = Sample(Vector3{HOUSE.x, Ground(HOUSE.x, HOUSE.z) + 0.6f, HOUSE.z} +
                          Quaternion::Euler(0, 20, 0) * Vector3{0, 0, -1.0f});
    EXPECT_GT(std::min({wall.r, wall.g, wall.b}), 150) << "the wall facing the camera is white";
    // The roof spans 1.6 to 2.7 above the yard, so 2.3 is well up its near slope.
    Color32 roof = Sample({HOUSE.x, Ground(HOUSE.x, HOUSE.z) + 2.3f, HOUSE.z - 0.4f});
    EXPECT_GT(roof.r, roof.g + 60) << "the red roof is on top of the house";
    Color32 pond = Sample({POND.x, -0.35f, POND.z});
    EXPECT_GT(pond.b, pond.r + 60) << "the pond shows over its hollow";
    // Halfway between the road points (-8, -3) and (0, -5), so on its centre line.
    Color32 road = Sample({-4, Ground(-4, -4), -4});
    EXPECT_GT(road.r, road.b + 30) << "the road lies over the grass";
    EXPECT_GT(road.r, 170);
    Color32 grass = Sample({-3, Ground(-3, -10), -10});
    EXPECT_GT(grass.g, grass.r) << "grass is green";
    EXPECT_GT(grass.g, grass.b);
    Color32 canopy = Sample({9, Ground(9, 8) + 1.3f, 8});
    EXPECT_LT(canopy.r, 110) << "the tree stands in front of the ground behind it";

    // A camera with a sky of its own fills the frame with it; with no camera the 3D layer is empty.
    camera->BackgroundColor = Color::FromHex("#2B2D42");
    renderSystem->DrawFrame();
    EXPECT_EQ(renderer().ReadPixel(270, 4), (Color32{0x2B, 0x2D, 0x42, 255}));
    camera->SetEnabled(false);
    renderSystem->DrawFrame();
    // This pixel is below the centre, where land was drawn before, so the default sky colour here
    // shows that the 3D layer drew nothing.
    EXPECT_EQ(renderer().ReadPixel(270, 700), (Color32{0xBF, 0xE6, 0xF5, 255}));
}

} // namespace
} // namespace engine
