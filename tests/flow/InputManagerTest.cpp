// The input gate: gestures reach the map camera only while the map is shown
// and alive.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/InputManager.h"
#include "flow/InputModule.h"

namespace wildmend::test {
namespace {

using engine::Input;
using engine::Vector2;

class FakeCamera : public MapCameraInput {
public:
    void Pan(Vector2 d) override { calls.push_back("Pan " + Text(d)); }
    void Rotate(Vector2 d) override { calls.push_back("Rotate " + Text(d)); }
    void Zoom(float d) override { calls.push_back("Zoom " + std::to_string(static_cast<int>(d))); }
    static std::string Text(Vector2 d) {
        return std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y));
    }
    std::vector<std::string> calls;
};

// At the default 540 x 960 of the headless display: a button over the top-left corner.
const Vector2 ON_BUTTON{60, 40};
const Vector2 OPEN{270, 600};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        engine::SceneObject* input = world.engine->CreateObject("InputManager");
        input->AddComponent<InputModule>();
        gate = input->AddComponent<InputManager>();
        // Alive while the map scene is loaded, as the map's own camera would be.
        gate->MapCamera = [this]() -> MapCameraInput* {
            // The loaded scenes are searched afresh on each call, so the answer changes as soon as
            // the map scene comes or goes.
            for (const std::string& name : world.Loaded())
                if (name == "Map") return &camera;
            return nullptr;
        };
        engine::SceneObject* canvas = world.engine->CreateObject("Buttons");
        // The button has to outlast the scene changes that GoTo sets off, or the later drags would
        // start from open ground.
        engine::DontDestroyOnLoad(canvas);
        canvas->AddComponent<engine::UiRect>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* button = canvas->CreateChild("MapButton");
        // The rect is in canvas units, two to a pixel at this screen size. It covers the top-left
        // 120 x 80 pixels, with ON_BUTTON at its middle.
        button->AddComponent<engine::UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {240, 160});
        button->AddComponent<engine::Image>();
        // The UI's event system, as the game's display brings it.
        engine::EventSystem::Get();
        world.Step();
    }

    // Travels to a screen by raising its event and waits for the change to finish. The calls are
    // cleared last, so a test sees just those made by its own gestures.
    template <class E> void GoTo() {
        world.Raise(std::make_shared<E>());
        world.RunUntilSettled();
        camera.calls.clear();
    }
    // Press, move and lift each get a frame of their own, so that the gate meets them as separate
    // steps.
    void Drag(Vector2 from, Vector2 by) {
        Input::BeginTouch(0, from);
        world.Step();
        Input::MoveTouch(0, from + by);
        world.Step();
        Input::EndTouch(0, from + by);
        world.Step();
    }
    // Starts two fingers 100 pixels apart around a point, then shifts both and moves each outwards
    // by half the spread. The midpoint therefore moves by exactly the given shift and the distance
    // grows by exactly the spread: from x 270 with a spread of 60, the fingers go from 220 and 320
    // to 190 and 350, so 100 becomes 160.
    void TwoFingers(Vector2 from, Vector2 by, float spread) {
        Input::BeginTouch(0, from - Vector2{50, 0});
        Input::BeginTouch(1, from + Vector2{50, 0});
        world.Step();
        Input::MoveTouch(0, from + by - Vector2{50 + spread / 2, 0});
        Input::MoveTouch(1, from + by + Vector2{50 + spread / 2, 0});
        world.Step();
        Input::EndTouch(0, from + by - Vector2{50 + spread / 2, 0});
        Input::EndTouch(1, from + by + Vector2{50 + spread / 2, 0});
        world.Step();
    }
    // Every gesture once: a drag and a two-finger drag from the button, then
    // from open ground, and a pinch.
    void EveryGesture() {
        Drag(ON_BUTTON, {30, 0});
        // The extra 50 cancels the first finger's offset to the left and puts it right on
        // ON_BUTTON.
        TwoFingers(ON_BUTTON + Vector2{50, 0}, {0, 20}, 0);
        Drag(OPEN, {0, -25});
        TwoFingers(OPEN, {40, 0}, 0);
        TwoFingers(OPEN, {0, 0}, 60);
    }

    FlowWorld world{FlowWorldOptions{.WithAudio = false}};
    InputManager* gate = nullptr;
    FakeCamera camera;
};

TEST_F(InputManagerTest, OnTheMapGesturesPanTurnAndZoomButADragFromAButtonDoesNotPan) {
    GoTo<GoToMapEvent>();
    ASSERT_EQ(world.Game()->CurrentGameState(), GameState::Map);
    EveryGesture();
    // Five gestures leave four calls. The one-finger drag from the button is missing, while the
    // two-finger drag from the same spot still turns the camera by 0,20.
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"Rotate 0,20", "Pan 0,-25", "Rotate 40,0", "Zoom 60"}));
}

TEST_F(InputManagerTest, OtherScreensNeverMoveTheMapCamera) {
    // The camera stays reachable, as a map controller may still be referenced.
    gate->MapCamera = [this]() -> MapCameraInput* { return &camera; };
    // The four instantiations share one signature, so their member pointers fit in a single list.
    for (auto goTo : {&InputManagerTest::GoTo<GoToMainMenuEvent>, &InputManagerTest::GoTo<GoToRescueCentreEvent>,
                      &InputManagerTest::GoTo<GoToMergeGameEvent>, &InputManagerTest::GoTo<GoToMatch3Event>}) {
        (this->*goTo)();
        SCOPED_TRACE(GameManager::GetStateName(world.Game()->CurrentGameState()));
        EveryGesture();
        EXPECT_TRUE(camera.calls.empty());
    }
}

TEST_F(InputManagerTest, LeavingTheMapTheStateStillReadsMapButTheGoneCameraIsLeftAlone) {
    GoTo<GoToMapEvent>();
    world.Raise(std::make_shared<GoToRescueCentreEvent>());
    for (int i = 0; i < 600 && world.Game()->CurrentGameState() == GameState::Map; ++i) {
        // Read before the gesture, while the state is read after it. Gone at the start and still
        // Map at the end means that the gesture's three frames fell inside the gap this test looks
        // for.
        bool mapLoaded = gate->MapCamera() != nullptr;
        // Rounds played while the map is still loaded may well reach the camera, so their calls
        // must not count in a later round.
        camera.calls.clear();
        TwoFingers(OPEN, {40, 0}, 60);
        if (!mapLoaded && world.Game()->CurrentGameState() == GameState::Map) {
            EXPECT_TRUE(camera.calls.empty());
            SUCCEED();
            return;
        }
    }
    // Without this the test would pass even if the gap never came up.
    FAIL() << "the map was never gone while the state read Map";
}

TEST_F(InputManagerTest, ADisabledGateHearsNothing) {
    GoTo<GoToMapEvent>();
    gate->SetEnabled(false);
    EveryGesture();
    EXPECT_TRUE(camera.calls.empty());
    gate->SetEnabled(true);
    Drag(OPEN, {0, 10});
    // A single call, from the last drag, shows that nothing done while the gate was off is
    // delivered late.
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"Pan 0,10"}));
}

} // namespace
} // namespace wildmend::test
