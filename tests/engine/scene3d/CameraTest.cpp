// Camera projection: world to screen and back, rays through pixels, the main camera.

#include "Scene3DTestSupport.h"

#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Plane.h"
#include "engine/scene3d/ScreenPointOfObject.h"

#include <vector>

namespace engine {
namespace {

using testing_support::DistanceToRay;
using testing_support::Near;
using testing_support::Scene3DTest;

// Builds cameras of known pose, lens and pixel size and compares what they project with values
// that can be worked out by hand. MakeCamera sets 540 by 960 pixels, which puts the optical axis
// at (270, 480), the point that recurs in the expected values. The round trip needs no expected
// pixels, since it sends points to the screen and back. The last two tests are about lookup, where
// the order of creating, marking and switching off objects decides the answer. Both ask once
// before a camera exists, so those first checks must stay ahead of MakeCamera.
class CameraTest : public Scene3DTest {
protected:
    Camera* MakeCamera(Vector3 position, Quaternion rotation, float fov = 60.0f) {
        Transform* t = Make("camera", position, rotation);
        auto* camera = t->GetSceneObject().AddComponent<Camera>();
        camera->FieldOfView = fov;
        camera->SetPixelSize(540, 960);
        return camera;
    }
};

TEST_F(CameraTest, WorldPointToScreenAndBackThroughARay) {
    struct Pose {
        const char* name;
        Vector3 position;
        Quaternion rotation;
    };
    const std::vector<Pose> poses = {
        {"identity", {0, 0, 0}, Quaternion::identity},
        {"map view at 45 degrees", {0, 20, -20}, Quaternion::Euler(45, 0, 0)},
        {"yawed and pitched", {7, 3, -2}, Quaternion::Euler(30, 135, 0)},
        {"rolled", {0, 1, 0}, Quaternion::Euler(10, -20, 15)},
    };
    // Offsets are in camera space, so z is the expected depth whatever the pose. At depth 5 the 60
    // degree lens sees 5 * tan 30 * 540 / 960, about 1.6, to either side, so (2, -1, 5) falls off
    // the screen and projection must not clamp it.
    const std::vector<Vector3> offsets = {{0, 0, 10}, {2, -1, 5}, {-3, 4, 30}, {0.5f, 0.5f, 1}};
    for (const auto& pose : poses) {
        Camera* camera = MakeCamera(pose.position, pose.rotation);
        Transform* t = camera->GetTransform();
        for (Vector3 offset : offsets) {
            SCOPED_TRACE(std::string(pose.name));
            Vector3 world = t->TransformPoint(offset);
            Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the depth in front of the camera";
            Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(ray.Direction.Magnitude(), 1.0f, 1e-5f);
            // The allowed miss grows with depth, as a tiny error in angle does: 0.001 at depth 1,
            // 0.03 at depth 30.
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f * offset.z);
            EXPECT_GT(Vector3::Dot(world - ray.Origin, ray.Direction), 0.0f) << "the point is ahead of the ray";
            EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 1e-3f));
        }
        DestroyImmediate(&camera->GetSceneObject());
    }
}

TEST_F(CameraTest, ScreenHasOriginTopLeftAndYDown) {
    Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {270, 480, 5}));
    // The picture plane is 480 / tan 30, about 831 pixels, from the eye, so one unit up at depth 5
    // moves the point about 166 pixels up, to y near 314.
    Vector3 above = camera->WorldToScreenPoint({0, 1, 5});
    EXPECT_LT(above.y, 480.0f) << "up in the world is up on the screen";
    Vector3 right = camera->WorldToScreenPoint({1, 0, 5});
    EXPECT_GT(right.x, 270.0f);

    // The top edge of the screen is half the vertical field of view above the axis.
    Ray top = camera->ScreenPointToRay({270, 0});
    EXPECT_NEAR(Vector3::Angle(top.Direction, Vector3::forward), 30.0f, 1e-3f);
    EXPECT_GT(top.Direction.y, 0.0f);
    Ray corner = camera->ViewportPointToRay({0, 1});
    EXPECT_LT(corner.Direction.x, 0.0f);
    EXPECT_LT(corner.Direction.y, 0.0f) << "viewport (0, 1) is the bottom left";
    EXPECT_NEAR(corner.Origin.z, camera->NearClipPlane, 1e-5f) << "rays start on the near plane";

    // Depth keeps its sign behind the camera, so a caller has to look at z before using x and y.
    Vector3 behind = camera->WorldToScreenPoint({0, 0, -4});
    EXPECT_NEAR(behind.z, -4.0f, 1e-5f);
    // Depth is exactly 0 here, so a plain perspective divide would give infinity.
    Vector3 inPlane = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y)) << "a point beside the eye stays finite";
}

TEST_F(CameraTest, CameraLookingDownAt45DegreesSeesTheGroundAtItsCentre) {
    Camera* camera = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    // The eye is 10 up and 10 back and looks 45 degrees down, so the ray through the centre pixel
    // meets the ground at the origin.
    Ray ray = camera->ScreenPointToRay({270, 480});
    Plane ground(Vector3::up, Vector3::zero);
    float toGround = 0;
    ASSERT_TRUE(ground.Raycast(ray, toGround));
    EXPECT_TRUE(Near(ray.GetPoint(toGround), {0, 0, 0}, 1e-3f));
    EXPECT_FALSE(ground.Raycast({ray.Origin, -ray.Direction}, toGround)) << "the ground is behind";
    // A miss behind the ray still writes its signed distance. Check it before the next Raycast,
    // which is handed the same variable.
    EXPECT_LT(toGround, 0.0f);
    EXPECT_FALSE(ground.Raycast({ray.Origin, Vector3::right}, toGround)) << "parallel";
    // Nearer ground is lower on the screen.
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, -3}).y, camera->WorldToScreenPoint({0, 0, 3}).y);
}

TEST_F(CameraTest, MainPrefersAMarkedActiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({}, Quaternion::identity);
    Camera* second = MakeCamera({}, Quaternion::identity);
    EXPECT_EQ(Camera::Main(), first) << "no camera marked main: the first";
    second->IsMain = true;
    EXPECT_EQ(Camera::Main(), second);
    second->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first) << "an inactive main camera is passed over";
    // The marked camera is still inactive at this point, so with the first one disabled no
    // candidate is left.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ScreenPointOfObjectFindsNamedObjectsInView) {
    EXPECT_FALSE(ScreenPointOfObject("Marker").has_value()) << "no camera";
    Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity);
    camera->IsMain = true;
    Make("Behind", {0, 0, -5});
    // At depth 5 the view reaches only about 1.6 to the side, so x = 50 is far outside it.
    Make("Aside", {50, 0, 5});
    Transform* hidden = Make("Marker", {0, 3, 5});
    hidden->GetSceneObject().SetActive(false);
    Make("Marker", {0, 0, 10});
    // Three objects share a name and only the last is in view, so a search that stopped at the
    // first match would find nothing.
    Make("Twin", {0, 0, -5});
    Make("Twin", {50, 0, 5});
    Make("Twin", {0, 0, 20});
    // Made directly through the engine, without the Transform that Make returns, so there is no
    // position to project.
    engine.CreateObject("Bare");

    auto marker = ScreenPointOfObject("Marker");
    ASSERT_TRUE(marker.has_value()) << "the inactive one is passed over";
    EXPECT_TRUE(Near(*marker, {270, 480}));
    EXPECT_FALSE(ScreenPointOfObject("Behind").has_value());
    EXPECT_FALSE(ScreenPointOfObject("Aside").has_value()) << "off the screen";
    auto twin = ScreenPointOfObject("Twin");
    ASSERT_TRUE(twin.has_value()) << "the first one in view, after one behind and one aside";
    EXPECT_TRUE(Near(*twin, {270, 480}));
    EXPECT_FALSE(ScreenPointOfObject("Bare").has_value()) << "no transform";
    EXPECT_FALSE(ScreenPointOfObject("Nobody").has_value());
}

} // namespace
} // namespace engine
