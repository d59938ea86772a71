// What the 3D layer hands to the renderer: culling, clipping, painter order and shading.

#include "Scene3DTestSupport.h"

#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshDrawList.h"
#include "engine/scene3d/MeshRenderer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

using testing_support::Scene3DTest;

constexpr float WIDTH = 540.0f;
constexpr float HEIGHT = 960.0f;

// One triangle facing -z (towards a camera on the -z side looking along +z).
std::shared_ptr<Mesh> Facing(float z, Color32 color, bool reversed = false) {
    auto mesh = std::make_shared<Mesh>("tri");
    mesh->SetVertices({{-1, -1, z}, {0, 1, z}, {1, -1, z}});
    mesh->SetTriangles(reversed ? std::vector<int>{0, 2, 1} : std::vector<int>{0, 1, 2});
    mesh->SetFaceColors({color});
    return mesh;
}

class MeshDrawListTest : public Scene3DTest {
protected:
    void SetUp() override {
        Transform* t = Make("camera", {0, 0, -5});
        camera = t->GetSceneObject().AddComponent<Camera>();
        camera->SetPixelSize(WIDTH, HEIGHT);
    }
    MeshRenderer* Draw(std::shared_ptr<Mesh> mesh, Vector3 position = Vector3::zero,
                       Quaternion rotation = Quaternion::identity) {
        Transform* t = Make("mesh", position, rotation);
        auto* renderer = t->GetSceneObject().AddComponent<MeshRenderer>(std::move(mesh));
        renderers.push_back(renderer);
        return renderer;
    }
    const MeshDrawList& Build() {
        list.Build(*camera, renderers, lighting, WIDTH, HEIGHT);
        return list;
    }

    Camera* camera = nullptr;
    std::vector<MeshRenderer*> renderers;
    Lighting lighting;
    MeshDrawList list;
};

TEST_F(MeshDrawListTest, BackFacesAndEmptyOrHiddenMeshesDrawNothing) {
    Draw(Facing(0, {255, 0, 0, 255}));
    EXPECT_EQ(Build().TriangleCount(), 1);
    Draw(Facing(0, {255, 0, 0, 255}, true));
    EXPECT_EQ(Build().TriangleCount(), 1) << "the reversed copy is a back face";

    Draw(std::make_shared<Mesh>("empty"));
    Draw(nullptr);
    Draw(Facing(-10, {255, 0, 0, 255})); // behind the camera
    Draw(Facing(0, {255, 0, 0, 255}), {100, 0, 0}); // far off to the right
    MeshRenderer* disabled = Draw(Facing(0, {255, 0, 0, 255}));
    disabled->SetEnabled(false);
    EXPECT_EQ(Build().TriangleCount(), 1);

    // Turned round, the reversed one faces the camera instead.
    renderers.clear();
    Draw(Facing(0, {255, 0, 0, 255}, true), Vector3::zero, Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Build().TriangleCount(), 1);
    // A mirroring scale swaps the winding, and the culling with it.
    renderers.clear();
    MeshRenderer* mirrored = Draw(Facing(0, {255, 0, 0, 255}));
    mirrored->GetSceneObject().GetComponent<Transform>()->SetLocalScale({-1, 1, 1});
    EXPECT_EQ(Build().TriangleCount(), 1);
}

TEST_F(MeshDrawListTest, TrianglesAreSortedFarToNearWithTheSortBias) {
    Draw(Facing(0, {0, 255, 0, 255}));  // near
    Draw(Facing(10, {255, 0, 0, 255})); // far
    const auto& corners = Build().Corners();
    ASSERT_EQ(list.TriangleCount(), 2);
    EXPECT_GT(corners[0].Color.r, corners[0].Color.g) << "the far red one first";
    EXPECT_GT(corners[3].Color.g, corners[3].Color.r);

    renderers.back()->SortBias = 11.0f;
    Build();
    EXPECT_GT(list.Corners()[3].Color.r, list.Corners()[3].Color.g) << "biased nearer, drawn last";
}

TEST_F(MeshDrawListTest, TrianglesCrossingTheNearPlaneAreClippedToFiniteScreenPoints) {
    // A long floor from behind the camera to far in front.
    auto floor = std::make_shared<Mesh>("floor");
    floor->SetVertices({{-3, -1, -20}, {-3, -1, 50}, {3, -1, 50}, {3, -1, -20}});
    floor->SetTriangles({0, 1, 2, 0, 2, 3});
    Draw(floor);
    Build();
    ASSERT_GT(list.TriangleCount(), 0);
    for (const auto& corner : list.Corners()) {
        ASSERT_TRUE(std::isfinite(corner.Position.x) && std::isfinite(corner.Position.y));
        // The guard band: a few screens around the view at most.
        EXPECT_LE(std::fabs(corner.Position.x - WIDTH / 2), 5 * WIDTH);
        EXPECT_LE(std::fabs(corner.Position.y - HEIGHT / 2), 5 * HEIGHT);
    }
    // The floor reaches the bottom edge of the screen: the clipped part is still drawn.
    float lowest = 0;
    for (const auto& corner : list.Corners()) lowest = std::max(lowest, corner.Position.y);
    EXPECT_GE(lowest, HEIGHT);
}

TEST_F(MeshDrawListTest, FacesTowardsTheLightAreBrighterAndTintMultiplies) {
    MeshRenderer* renderer = Draw(Facing(0, {200, 100, 50, 255}));
    const float r = 200.0f, g = 100.0f;
    // Shining along +z straight onto the face that looks towards -z: fully lit.
    lighting.Direction = Vector3::forward;
    EXPECT_NEAR(Build().Corners()[0].Color.r,
                std::min(r * (lighting.Ambient.r + lighting.LightColor.r * lighting.Intensity), 255.0f), 1.0f);
    // From behind the face: the ambient part only.
    lighting.Direction = Vector3::back;
    EXPECT_NEAR(Build().Corners()[0].Color.r, r * lighting.Ambient.r, 1.0f);
    // At 60 degrees: half the direct light.
    lighting.Direction = Quaternion::Euler(0, 60, 0) * Vector3::forward;
    EXPECT_NEAR(Build().Corners()[0].Color.g,
                g * (lighting.Ambient.g + 0.5f * lighting.LightColor.g * lighting.Intensity), 1.0f);

    lighting.Direction = Vector3::back;
    renderer->Tint = Color{0.5f, 1, 1, 0.5f};
    const auto& tinted = Build().Corners();
    EXPECT_NEAR(tinted[0].Color.r, 0.5f * r * lighting.Ambient.r, 1.0f);
    EXPECT_NEAR(tinted[0].Color.a, 128, 1.0f);
    EXPECT_EQ(tinted[0].Color, tinted[1].Color) << "flat: one colour for the whole face";
    EXPECT_EQ(tinted[0].Color, tinted[2].Color);
}

} // namespace
} // namespace engine
