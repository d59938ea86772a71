// The real map screen under scripted touches: gestures move its camera, a
// drag from a button does not, the view comes back after a visit elsewhere,
// and touches during the change of screen find no camera to move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiLocator.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using engine::Input;
using engine::Vector2;
using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

// Open ground above the rescue centre and its marker.
const Vector2 OPEN{270, 300};

class MapGesturesTest : public GameFixture {
protected:
    void SetUp() override {
        // Gestures need no pixels: without a display the screen is 540 x 960 all the same.
        BootGame({.WithDisplay = false});
        RunUntilShown(GameState::MainMenu);
        ASSERT_TRUE(Tap("PlayButton"));
        RunUntilShown(GameState::Map);
    }

    bool Tap(std::string_view name) {
        auto point = engine::UiLocator::FindCentre(name);
        if (!point) return false;
        Input::BeginTouch(0, *point);
        StepFrames(1);
        Input::EndTouch(0, *point);
        StepFrames(1);
        return true;
    }
    void RunUntilShown(GameState state) {
        for (int i = 0; i < 600; ++i) {
            GameManager* game = GameManager::Instance();
            if (game && game->CurrentGameState() == state && !game->IsChangingState()) return;
            StepFrames(1);
        }
        FAIL() << "never shown: " << GameManager::GetStateName(state);
    }
    // One finger (or two, `spread` apart and spreading by `grow`) moved by `by` in four steps.
    void Gesture(Vector2 from, Vector2 by, int fingers = 1, float spread = 100, float grow = 0) {
        auto place = [&](float t, engine::TouchPhase phase) {
            Vector2 centre = from + by * t;
            Vector2 half{(spread + grow * t) / 2, 0};
            if (fingers == 1) {
                Input::Inject(0, centre, phase);
            } else {
                Input::Inject(0, centre - half, phase);
                Input::Inject(1, centre + half, phase);
            }
        };
        place(0, engine::TouchPhase::Began);
        StepFrames(1);
        for (int i = 1; i <= 4; ++i) {
            place(i / 4.0f, engine::TouchPhase::Moved);
            StepFrames(1);
        }
        place(1, engine::TouchPhase::Ended);
        StepFrames(1);
    }
    // What a script's dump shows of the camera.
    Json Camera() { return GetEngine().GetOrAddSystem<engine::ScriptRunner>().BuildDump()["map"]["camera"]; }
    void Settle() {
        for (int i = 0; i < 120 && Camera()["moving"] == true; ++i)
            StepFrames(1);
    }
};

TEST_F(MapGesturesTest, DragPansPinchZoomsTwoFingersTurnAndADragFromAButtonLeavesTheView) {
    ASSERT_TRUE(Camera().is_object());
    ASSERT_TRUE(Camera()["followTarget"].is_null()) << "no animal yet pulls the view";

    Json before = Camera();
    auto menu = engine::UiLocator::FindCentre("MenuButton");
    ASSERT_TRUE(menu);
    Gesture(*menu, {0, -200});
    Settle();
    EXPECT_EQ(Camera()["position"], before["position"]) << "a drag from a button does not pan";
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Map) << "nor does it press the button";

    Gesture(OPEN, {120, 0});
    Settle();
    EXPECT_NE(Camera()["position"], before["position"]);

    float zoom = Camera()["zoom"].get<float>();
    Gesture(OPEN, {0, 0}, 2, 100, 200);
    Settle();
    EXPECT_LT(Camera()["zoom"].get<float>(), zoom);

    float yaw = Camera()["rotation"][1].get<float>();
    Gesture(OPEN, {100, 0}, 2);
    Settle();
    EXPECT_GT(Camera()["rotation"][1].get<float>(), yaw);
}

TEST_F(MapGesturesTest, TheViewComesBackAfterAVisitToTheRescueCentre) {
    Gesture(OPEN, {-90, 60});
    Gesture(OPEN, {0, 0}, 2, 100, 150);
    Settle();
    Json left = Camera();

    ASSERT_TRUE(Tap("RescueCentreButton"));
    for (int i = 0; i < 600 && Camera().is_object(); ++i)
        StepFrames(1);
    // The map is gone but the state still reads Map until the new screen has
    // faded in: two fingers turning and spreading find no camera to move.
    ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Map);
    Input::BeginTouch(0, OPEN - Vector2{50, 0});
    Input::BeginTouch(1, OPEN + Vector2{50, 0});
    StepFrames(1);
    for (int i = 1; GameManager::Instance()->CurrentGameState() == GameState::Map; ++i) {
        ASSERT_LT(i, 600);
        Input::MoveTouch(0, OPEN + Vector2{3.0f * i - 50 - i, 0});
        Input::MoveTouch(1, OPEN + Vector2{3.0f * i + 50 + i, 0});
        StepFrames(1);
    }
    Input::EndTouch(0, OPEN);
    Input::EndTouch(1, OPEN);
    RunUntilShown(GameState::RescueClinic);
    EXPECT_TRUE(Camera().is_null());

    ASSERT_TRUE(Tap("MapButton"));
    for (int i = 0; i < 600 && Camera().is_null(); ++i)
        StepFrames(1);
    StepFrames(1); // the camera's first frame restores the view
    Json back = Camera();
    ASSERT_TRUE(back.is_object());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(back["position"][axis].get<float>(), left["position"][axis].get<float>(), 0.01f);
        EXPECT_NEAR(back["rotation"][axis].get<float>(), left["rotation"][axis].get<float>(), 0.01f);
    }
    EXPECT_NEAR(back["zoom"].get<float>(), left["zoom"].get<float>(), 0.01f);
}

} // namespace
} // namespace wildmend::testing
