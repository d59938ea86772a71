// The map camera: eased pans, turns and zooms within limits, the follow pull,
// and the view kept across map scene loads.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "map/CameraController.h"
#include "map/DumpMapCamera.h"

namespace wildmend {
namespace {

using engine::Vector2;
using engine::Vector3;

// Sixty steps make one second, so the 240 steps used by the follow tests are four seconds.
constexpr double FRAME = 1.0 / 60.0;
const Vector3 PIVOT{0, 0, 0};
// Pitch 45 and yaw 180, with the distance of 40 below, lie inside WideLimits, so a test starts
// with room to move both ways.
const Vector3 LOOK_DOWN{45, 180, 0};
constexpr float DISTANCE = 40.0f;

CameraLimits WideLimits() {
    CameraLimits limits;
    limits.MinXPan = -100;
    limits.MaxXPan = 100;
    limits.MinZPan = -100;
    limits.MaxZPan = 100;
    limits.MinXAngle = 20;
    limits.MaxXAngle = 80;
    limits.MinDistance = 10;
    limits.MaxDistance = 60;
    return limits;
}

// Drives a real controller through a small engine with one scene. Build runs on each load of "Map"
// and refreshes controller and target, while pivot and limits are read at that moment. Tests ask
// for a gesture, step frames, then look at the rig or project world points to the screen.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The remembered view is static and outlives an engine; without this a test would start
        // where the one before it left the camera.
        CameraController::ForgetView();
        engine = std::make_unique<engine::Engine>();
        // Time comes from a stepped clock instead of the machine's, so results do not hang on how
        // fast the test runs.
        engine->SetClock(std::make_unique<engine::SteppedWallClock>(1798761600.0));
        engine->Scenes().Register("Map", [this](engine::Scene& scene) { Build(scene); });
        LoadMap();
    }
    void TearDown() override {
        // The engine goes first, so a view remembered while the scene is taken down is forgotten
        // as well.
        engine.reset();
        CameraController::ForgetView();
    }

    // The rig sits at the pivot and carries the rotation; the camera is its child, set back along
    // the local z axis. It therefore looks at the pivot from DISTANCE away whatever the rig's
    // turn.
    void Build(engine::Scene& scene) {
        engine::SceneObject* rigObject = scene.CreateObject("CameraRig");
        auto* rig = rigObject->AddComponent<engine::Transform>(pivot, engine::Quaternion::Euler(LOOK_DOWN));
        engine::SceneObject* cameraObject = rigObject->CreateChild("MainCamera");
        auto* cameraTransform = cameraObject->AddComponent<engine::Transform>(Vector3{0, 0, -DISTANCE});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // The expected numbers rest on this size: {270, 480} is its centre, and turns are counted
        // per 540 pixels across and 960 down.
        camera->SetPixelSize(540, 960);
        camera->IsMain = true;
        controller = rigObject->AddComponent<CameraController>();
        controller->SetLimits(limits);
        controller->SetRig(rig, cameraTransform, camera);
        target = scene.CreateObject("Target")->AddComponent<engine::Transform>(Vector3{12, 0, -8});
    }
    void LoadMap() {
        engine->Scenes().LoadSceneAdditive("Map");
        Step(2);
    }
    void UnloadMap() {
        // After this controller and target still hold their old pointers. Use just the static
        // calls until LoadMap has built new ones.
        engine->Scenes().UnloadScene("Map");
        Step(2);
    }
    void Step(int frames = 1) { engine->StepFrames(frames, FRAME); }
    // Steps until nothing is pending (at most ten seconds); the frames it took.
    int Settle() {
        int frames = 0;
        // The cap keeps a controller that does not come to rest from hanging the test; a result of
        // 600 can mean it is still moving.
        while (controller->IsMoving() && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }
    engine::Transform& Rig() { return *controller->Rig(); }
    engine::Camera& Cam() { return *controller->GetCamera(); }
    Vector2 ScreenOf(Vector3 world) {
        Vector3 p = Cam().WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    Vector3 pivot = PIVOT;
    CameraLimits limits = WideLimits();
    std::unique_ptr<engine::Engine> engine;
    CameraController* controller = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraControllerTest, APanOfAHundredPixelsGlidesForThirtyThreeFramesAndTheGroundFollowsTheFinger) {
    const Vector2 centre{270, 480};
    float enter = 0;
    // Finds the ground point under the screen centre and keeps it in world space. Projecting it
    // again after the gesture tells how far the ground moved on the screen.
    engine::Ray ray = Cam().ScreenPointToRay(centre);
    ASSERT_TRUE(engine::Plane().Raycast(ray, enter));
    Vector3 underFinger = ray.GetPoint(enter);

    controller->Pan({100, 0});
    int movingFrames = 0;
    // Sixty frames reach well past the expected 33, so the count also shows that the motion ends.
    // After 32 decays 100 pixels have shrunk to 0.55, after 33 to 0.47, which is under the half
    // pixel.
    for (int i = 0; i < 60; ++i) {
        Vector3 before = Rig().Position();
        Step();
        if (Rig().Position() != before) ++movingFrames;
    }
    EXPECT_EQ(movingFrames, 33) << "100 x 0.85^n stays at or above half a pixel for n = 0..32";
    EXPECT_FALSE(controller->IsMoving());
    Vector2 now = ScreenOf(underFinger);
    // The slack covers the rest below half a pixel that is dropped when the glide ends.
    EXPECT_NEAR(now.x, centre.x + 100, 3.0f) << "the ground moved with the finger";
    EXPECT_NEAR(now.y, centre.y, 1.0f);
}

TEST_F(CameraControllerTest, EachGestureMovesTheViewTheWayTheFingersWent) {
    const Vector2 centre{270, 480};
    float enter = 0;
    engine::Ray ray = Cam().ScreenPointToRay(centre);
    ASSERT_TRUE(engine::Plane().Raycast(ray, enter));
    Vector3 underFinger = ray.GetPoint(enter);

    // Finger down the screen (our y down): the ground comes down with it.
    controller->Pan({0, 80});
    Settle();
    EXPECT_GT(ScreenOf(underFinger).y, centre.y + 40);

    // Dragging two fingers up lowers the pitch; to the right turns the yaw up.
    float pitch = Rig().EulerAngles().x;
    // 200 pixels are enough to push the pitch towards its lower limit of 20, so the check asks for
    // a clear drop and not an exact angle.
    controller->Rotate({0, -200});
    Settle();
    EXPECT_LT(Rig().EulerAngles().x, pitch - 5);
    float yaw = Rig().EulerAngles().y;
    controller->Rotate({54, 0});
    Settle();
    float spent = 0;
    // Repeats the controller's easing: each frame turns by all that is pending, then 0.85 of it
    // remains. From 54 that is 29 terms with a sum near 356.8 pixels, so the yaw grows by about
    // 29.7 degrees, from 180 to 209.7, short of its limit.
    for (float left = 54; left >= 0.5f; left *= 0.85f) spent += left;
    EXPECT_NEAR(Rig().EulerAngles().y, yaw + spent * 45 / 540, 0.1f) << "45 degrees a screen width";

    // Spreading the fingers comes closer; closing them goes back.
    float distance = controller->View().Distance;
    // The way back comes out even just as long as neither pinch runs into the limits of 10 and 60;
    // a stop there would swallow part of one of them.
    controller->Zoom(96);
    Settle();
    EXPECT_LT(controller->View().Distance, distance - 5);
    controller->Zoom(-96);
    Settle();
    // Less than half a pixel of the first pinch was left pending.
    EXPECT_NEAR(controller->View().Distance, distance, 0.1f);
}

TEST_F(CameraControllerTest, TurnTiltAndZoomStopAtTheirLimits) {
    struct Case {
        const char* name;
        Vector2 rotate;
        float zoom;
        float pitch, yaw, distance;
    };
    // Each row pushes one axis far past its range and expects the other two to keep their starting
    // values. WideLimits sets no yaw range: 90 and 270 are a quarter turn either side of the 180
    // the rig was built with.
    const std::vector<Case> cases = {
        {"yaw past the right limit", {100000, 0}, 0, 45, 270, DISTANCE},
        {"yaw past the left limit", {-100000, 0}, 0, 45, 90, DISTANCE},
        {"tilt past the top", {0, 100000}, 0, 80, 180, DISTANCE},
        {"tilt past the bottom", {0, -100000}, 0, 20, 180, DISTANCE},
        {"zoom all the way in", {0, 0}, 1e6f, 45, 180, 10},
        {"zoom all the way out", {0, 0}, -1e6f, 45, 180, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the view back for every row, so no expected value depends on the rows before.
        controller->SetView(PIVOT, LOOK_DOWN, DISTANCE);
        if (c.rotate != Vector2::zero) controller->Rotate(c.rotate);
        if (c.zoom != 0) controller->Zoom(c.zoom);
        // Three frames are enough because the pushes are huge: 100000 pixels are thousands of
        // degrees in the first one.
        Step(3);
        Vector3 euler = Rig().EulerAngles();
        EXPECT_NEAR(euler.x, c.pitch, 0.01f);
        EXPECT_NEAR(euler.y, c.yaw, 0.01f);
        EXPECT_NEAR(controller->View().Distance, c.distance, 0.001f);
        // Uses up what is still pending, which would otherwise run on into the next row.
        Settle();
    }

    // Below the horizon a pitch reads back as 350-odd degrees: a small tilt
    // from there moves a little instead of jumping to the top limit.
    limits.MinXAngle = -10;
    controller->SetLimits(limits);
    controller->SetView(PIVOT, {-5, 180, 0}, DISTANCE);
    controller->Rotate({0, 2}); // finger down by 2 pixels: a tilt of about 0.1 degrees
    Step(1);
    float pitch = Rig().EulerAngles().x;
    // Angles above 180 are folded back to negative ones before comparing. One frame spends the
    // full 2 pixels, 2 * 45 / 960 = 0.094 degrees, so the pitch goes from -5 to about -4.906,
    // which may read as 355.094.
    EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, -5 + 2 * 45.0f / 960, 0.01f);
}

TEST_F(CameraControllerTest, ThePanRangeNarrowsAsTheViewZoomsOut) {
    // From the laid-out centre (0, 0): zoomed fully in the whole range of
    // +-100 is open; fully out one tenth of it.
    struct Case {
        const char* name;
        float distance;
        float reach;
    };
    for (const Case& c : std::vector<Case>{{"zoomed in", 10, 100}, {"zoomed out", 60, 10}}) {
        SCOPED_TRACE(c.name);
        // Looking straight down, a push along one screen axis moves the rig along one ground axis,
        // so x and z can be driven to their ends separately.
        controller->SetView(PIVOT, {90, 180, 0}, c.distance);
        // Settling between pushes lets each one finish before its opposite starts. Which end the
        // rig stops at depends on the direction of the view, hence the absolute values below.
        for (Vector2 push : {Vector2{1e5f, 0}, Vector2{-1e5f, 0}, Vector2{0, 1e5f}, Vector2{0, -1e5f}}) {
            controller->Pan(push);
            Settle();
        }
        Vector3 p = Rig().Position();
        EXPECT_NEAR(std::fabs(p.x), c.reach, 0.01f);
        EXPECT_NEAR(std::fabs(p.z), c.reach, 0.01f);
    }
}

TEST_F(CameraControllerTest, AFixedZoomAndALookAwayFromTheGroundLeaveTheViewSound) {
    // min == max: the zoom share would divide by zero; the camera counts as zoomed in.
    limits.MinDistance = limits.MaxDistance = DISTANCE;
    controller->SetLimits(limits);
    controller->Pan({200, 0});
    controller->Zoom(50);
    Settle();
    Vector3 p = Rig().Position();
    // A division by a zero range would show up here as an infinity or a NaN.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(std::fabs(p.x), 1.0f) << "the pan still moved";
    EXPECT_FLOAT_EQ(controller->View().Distance, DISTANCE);

    // Looking up at the sky, a pan ray never meets the ground: the step is skipped.
    limits.MinXAngle = -80;
    controller->SetLimits(limits);
    const Vector3 high{0, 50, 0};
    // The limit just set allows the upward pitch of -30. The camera then sits 40 * sin 30 = 20
    // below the rig, at height 30: above the ground and looking away from it.
    controller->SetView(high, {-30, 180, 0}, DISTANCE);
    controller->Pan({100, 100});
    Settle();
    // Compared exactly: a skipped step must not shift the rig by even a rounding error.
    EXPECT_EQ(Rig().Position(), high);
}

TEST_F(CameraControllerTest, AFollowTargetPullsTheViewOntoItAndANewOneReplacesIt) {
    controller->Follow(target);
    Step(240);
    // The camera looks at the rig, so the rig's screen point is the middle of the view. Measuring
    // in pixels makes the tolerance independent of the zoom.
    Vector2 rig = ScreenOf(Rig().Position());
    Vector2 aim = ScreenOf(target->Position());
    EXPECT_LT(Vector2::Distance(rig, aim), 4.0f);

    engine::Transform* other = target->GetSceneObject().CreateChild("Other")->AddComponent<engine::Transform>(
        Vector3{-20, 0, 10});
    controller->Follow(other);
    Step(240);
    EXPECT_LT(Vector2::Distance(ScreenOf(Rig().Position()), ScreenOf(other->Position())), 4.0f);
    EXPECT_EQ(controller->FollowTarget(), other);

    nlohmann::ordered_json dump = DumpMapCamera();
    EXPECT_EQ(dump["followTarget"], "Other");
    // Zoom and pitch can be compared exactly because following moves the rig without turning or
    // zooming it; the eased position needs a tolerance.
    EXPECT_EQ(dump["zoom"], DISTANCE);
    EXPECT_EQ(dump["rotation"][0], 45);
    EXPECT_NEAR(dump["position"][0].get<float>(), Rig().Position().x, 0.001f);
    UnloadMap();
    EXPECT_TRUE(DumpMapCamera().is_null()) << "no map, no camera";
}

TEST_F(CameraControllerTest, ADragLetsGoOfTheFollowTargetAndTheViewStaysWhereItWasDragged) {
    controller->Follow(target);
    Step(240);
    const Vector2 settled = ScreenOf(target->Position());
    controller->Pan({300, 0});
    // Checked before any frame runs: Pan itself drops the target, not a later step.
    EXPECT_EQ(controller->FollowTarget(), nullptr);
    // At 0.85 a frame 300 pixels are spent after about 40 frames. The other 200 would give a
    // follow that was still active ample time to pull the view back.
    Step(240);
    EXPECT_NEAR(ScreenOf(target->Position()).x, settled.x + 300, 10.0f) << "the ground went with the finger";
    controller->Follow(target);
    Step(240);
    EXPECT_LT(Vector2::Distance(ScreenOf(Rig().Position()), ScreenOf(target->Position())), 4.0f)
        << "the next follow takes the view again";
}

TEST_F(CameraControllerTest, TheViewSurvivesLeavingTheMapAndComingBack) {
    controller->Pan({150, -90});
    controller->Rotate({120, 60});
    controller->Zoom(80);
    Settle();
    // A copy, because this controller goes away with the map and the next load builds another.
    CameraView left = controller->View();
    // Had the gestures not moved the view, the comparisons after the reload would prove nothing.
    ASSERT_NE(left.Position, PIVOT);

    UnloadMap();
    EXPECT_EQ(CameraController::RememberedView().Position, left.Position);
    LoadMap();
    CameraView back = controller->View();
    EXPECT_EQ(back.Position, left.Position);
    EXPECT_LT(engine::Quaternion::Angle(back.Rotation, left.Rotation), 0.01f);
    EXPECT_FLOAT_EQ(back.Distance, left.Distance);
    EXPECT_FALSE(controller->IsMoving()) << "pending amounts start empty";
    EXPECT_EQ(controller->FollowTarget(), nullptr);

    // The pan range stays centred on the laid-out pivot, not on the restored one.
    controller->SetView(left.Position, LOOK_DOWN, 60);
    // The view is already at the largest distance, so this zoom changes nothing by itself; it
    // gives the controller a step in which the pan range is applied. Fully out the range is 10
    // either side of x = 0, whereas one centred on the restored place would be shifted by
    // left.Position.x.
    controller->Zoom(-1);
    Settle();
    EXPECT_LE(std::fabs(Rig().Position().x), 10.01f);
}

TEST(CameraLimitsTest, ReadsNumbersAndRefusesWhatIsNot) {
    struct Case {
        const char* json;
        float minX, maxX, minDistance, maxDistance;
        bool error;
    };
    // Fields left out read 1000, 1000, 1 and 1000. A text, or 1e300 which no float can hold,
    // leaves its field at that value and reports an error; a reversed pair such as 80 and 20 is
    // swapped and reported too.
    const std::vector<Case> cases = {
        {R"({})", 1000, 1000, 1, 1000, false},
        {R"({"minXPan":-30,"maxXPan":30,"minDistance":12,"maxDistance":50})", -30, 30, 12, 50, false},
        {R"({"minXPan":"left","maxXPan":1e300})", 1000, 1000, 1, 1000, true},
        {R"({"minDistance":80,"maxDistance":20})", 1000, 1000, 20, 80, true},
        {R"([1,2])", 1000, 1000, 1, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // Every row is well-formed JSON, so parse does not throw and the errors come from the
        // reader's own checks.
        CameraLimits limits = ReadCameraLimits(nlohmann::ordered_json::parse(c.json), error);
        EXPECT_FLOAT_EQ(limits.MinXPan, c.minX);
        EXPECT_FLOAT_EQ(limits.MaxXPan, c.maxX);
        EXPECT_FLOAT_EQ(limits.MinDistance, c.minDistance);
        EXPECT_FLOAT_EQ(limits.MaxDistance, c.maxDistance);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

} // namespace
} // namespace wildmend
