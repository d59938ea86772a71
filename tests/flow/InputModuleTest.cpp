// Gestures from scripted touches: what each raises, with what data, from real
// fingers and from the mouse's emulated ones.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Display.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/InputModule.h"

namespace wildmend {
namespace {

using engine::Input;
using engine::Vector2;
using Button = engine::MouseTouchEmulator::Button;

// On the 540 x 960 screen: the button covers the top-left 200 x 100 pixels,
// the rock sits under the screen's centre.
const Vector2 ON_BUTTON{100, 50};
const Vector2 CENTRE{270, 480};

// Joins the names with commas so that a list can be compared as one string. An empty list gives an
// empty string, and a null entry shows up as "?" instead of being followed.
std::string Names(const SceneObjectList& objects) {
    std::string out;
    for (const auto& o : objects)
        out += (out.empty() ? "" : ",") + (o ? o->Name : std::string("?"));
    return out;
}

// Keeps a copy of the arguments, so they can be looked at after the frame that raised them.
struct Heard {
    std::string what;
    InputEventArgs args;
};

// Scripted touches go in through Input, a frame lets the InputModule read them, and the listeners
// append what it raises to one shared list. As all five kinds land in that list, it also gives
// their order relative to each other.
class InputModuleTest : public ::testing::Test {
protected:
    // The display is installed before the scene that depends on it is loaded. A frame runs before
    // the listeners are added, so the list starts with what the test itself causes.
    void SetUp() override {
        std::string error;
        ASSERT_NE(engine::Display::Install(engine, {.Headless = true, .Width = 540, .Height = 960}, error), nullptr)
            << error;
        engine.Scenes().Register("Gestures", [this](engine::Scene& scene) { Build(scene); });
        engine.Scenes().LoadScene("Gestures");
        Frame();
        Listen(InputModule::Tap, "Tap");
        Listen(InputModule::Drag, "Drag");
        Listen(InputModule::TwoFingerDrag, "TwoFingerDrag");
        Listen(InputModule::Pinch, "Pinch");
        Listen(InputModule::GestureEnd, "GestureEnd");
    }
    // The notifications are static and outlive the test, while the listeners capture this fixture.
    // Left in place, they would write into a destroyed object during the next test.
    void TearDown() override {
        for (auto& [notification, id] : listeners)
            notification->RemoveListener(id);
    }

    void Build(engine::Scene& scene) {
        engine::SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::UiRect>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* button = scene.CreateObject("MapButton", canvas);
        // Given in canvas units, which are two to a pixel on this screen: 400 x 200 units make the
        // 200 x 100 pixels that ON_BUTTON relies on.
        button->AddComponent<engine::UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {400, 200});
        button->AddComponent<engine::Image>();

        engine::SceneObject* eye = scene.CreateObject("MainCamera");
        // From ten up and ten back, a pitch of 45 degrees looks straight at the origin. The rock
        // stands there, so a ray through the screen's centre meets it.
        eye->AddComponent<engine::Transform>(engine::Vector3{0, 10, -10}, engine::Quaternion::Euler(45, 0, 0));
        camera = eye->AddComponent<engine::Camera>();
        // The same size as the display, so that a touch's pixel position and the camera's pixel
        // position agree.
        camera->SetPixelSize(540, 960);
        engine::SceneObject* rock = scene.CreateObject("Rock");
        rock->AddComponent<engine::Transform>();
        rock->AddComponent<engine::BoxCollider>(engine::Vector3{2, 2, 2});
        scene.CreateObject("InputModule")->AddComponent<InputModule>();
    }
    // The notification is stored along with the id, since both are needed to remove the listener
    // later.
    void Listen(InputModule::Notification& notification, std::string what) {
        int id = notification.AddListener([this, what](const InputEventArgs& e) { heard.push_back({what, e}); });
        listeners.push_back({&notification, id});
    }
    void Frame() { engine.Step(1.0 / 60.0); }
    std::vector<std::string> Said() const {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            out.push_back(h.what);
        return out;
    }
    // Searches from the newest entry backwards. If there is none, it marks the test as failed but
    // still has to return something, so it hands out a static empty entry whose reference stays
    // valid.
    const Heard& Last(const std::string& what) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->what == what) return *it;
        static const Heard none;
        ADD_FAILURE() << "no " << what;
        return none;
    }

    engine::Engine engine;
    engine::Camera* camera = nullptr;
    std::vector<Heard> heard;
    std::vector<std::pair<InputModule::Notification*, int>> listeners;
};

TEST_F(InputModuleTest, ATouchThatHardlyMovesIsATapWithWhatLayUnderIt) {
    struct Case {
        const char* name;
        Vector2 at;
        Vector2 wobble;
        std::vector<std::string> said;
        std::string sceneObjects;
    };
    // Of these places, the button is the one that gives no tap, just the end of the gesture. Open
    // grass still gives a tap, with an empty list of objects.
    const std::vector<Case> cases = {
        {"still, on the rock", CENTRE, {0, 0}, {"Tap", "GestureEnd"}, "Rock"},
        {"a 1.5 pixel wobble", CENTRE, {1.5f, 0}, {"Tap", "GestureEnd"}, "Rock"},
        {"on the grass", {50, 900}, {0, 0}, {"Tap", "GestureEnd"}, ""},
        {"on a button", ON_BUTTON, {0, 0}, {"GestureEnd"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Input::BeginTouch(0, c.at);
        Frame();
        Input::MoveTouch(0, c.at + c.wobble);
        Frame();
        Input::EndTouch(0, c.at + c.wobble);
        Frame();
        EXPECT_EQ(Said(), c.said);
        const Heard& end = Last("GestureEnd");
        // The start stays where the finger came down, even after a wobble. The tap below reports
        // where it lifted instead: for the second case 271.5 against a start of 270.
        EXPECT_EQ(end.args.startPosition, c.at);
        EXPECT_EQ(Names(end.args.startSceneObjects), c.sceneObjects);
        if (c.said.front() == "Tap") {
            EXPECT_EQ(Last("Tap").args.position, c.at + c.wobble);
            EXPECT_EQ(Names(Last("Tap").args.currentSceneObjects), c.sceneObjects);
        } else {
            EXPECT_TRUE(end.args.startedOverGUI);
            EXPECT_EQ(Names(end.args.startGUIElements), "MapButton");
        }
    }
}

TEST_F(InputModuleTest, ADragReportsEachStepAndSaysWhetherItBeganOverTheInterface) {
    // The same movement is played from both places, so the start point alone accounts for the
    // differences in the interface flag and the object list.
    for (bool overButton : {false, true}) {
        SCOPED_TRACE(overButton ? "from the button" : "from the rock");
        heard.clear();
        Vector2 from = overButton ? ON_BUTTON : CENTRE;
        Input::BeginTouch(0, from);
        Frame();
        Input::MoveTouch(0, from + Vector2{1, 0}); // under the threshold: kept for the next step
        Frame();
        Input::MoveTouch(0, from + Vector2{30, 40});
        Frame();
        Input::EndTouch(0, from + Vector2{30, 40});
        Frame();
        EXPECT_EQ(Said(), (std::vector<std::string>{"Drag", "GestureEnd"})) << "a drag is never a tap";
        const InputEventArgs& drag = Last("Drag").args;
        // The full (30, 40) from the start, not (29, 40) from the last position: the first pixel
        // was held back and is included here.
        EXPECT_EQ(drag.deltaPosition, (Vector2{30, 40}));
        EXPECT_EQ(drag.position, from + Vector2(30, 40));
        EXPECT_EQ(drag.startPosition, from);
        EXPECT_EQ(drag.startedOverGUI, overButton);
        EXPECT_EQ(Names(drag.startSceneObjects), overButton ? "" : "Rock");
    }
}

// Follows two numbers, the midpoint and the distance. Fingers at 200 and 340 have their midpoint
// at 270 and lie 140 apart.
TEST_F(InputModuleTest, TwoFingersDragByTheirMidpointAndPinchByTheirSpread) {
    Input::BeginTouch(0, {200, 480});
    Input::BeginTouch(1, {340, 480});
    Frame();
    // A further frame with the fingers at rest. The check below also shows that neither landing
    // nor resting raises an event.
    Frame();
    // Both move right by 20: a two-finger drag, no pinch.
    Input::MoveTouch(0, {220, 480});
    Input::MoveTouch(1, {360, 480});
    Frame();
    ASSERT_EQ(Said(), (std::vector<std::string>{"TwoFingerDrag"}));
    // The midpoint went from 270 to 290 while the distance stayed at 140.
    EXPECT_EQ(Last("TwoFingerDrag").args.deltaPosition, (Vector2{20, 0}));
    EXPECT_FLOAT_EQ(Last("TwoFingerDrag").args.fingersDistance, 140);
    // Spread apart about the same midpoint: a pinch, no drag.
    heard.clear();
    Input::MoveTouch(0, {190, 480});
    Input::MoveTouch(1, {390, 480});
    Frame();
    ASSERT_EQ(Said(), (std::vector<std::string>{"Pinch"}));
    // Fingers at 190 and 390 keep the midpoint at 290, but the distance grows from 140 to 200.
    EXPECT_FLOAT_EQ(Last("Pinch").args.deltaDistance, 60);
    EXPECT_FLOAT_EQ(Last("Pinch").args.fingersDistance, 200);
    heard.clear();
    Input::EndTouch(0, {190, 480});
    Input::EndTouch(1, {390, 480});
    Frame();
    // Two fingers lifted in the same frame end one gesture, so there is one end event. It still
    // carries the last distance.
    EXPECT_EQ(Said(), (std::vector<std::string>{"GestureEnd"}));
    EXPECT_FLOAT_EQ(Last("GestureEnd").args.fingersDistance, 200);
}

TEST_F(InputModuleTest, AFingerLeftDownAfterAPinchDragsFromWhereItIsAndLiftsWithoutATap) {
    Input::BeginTouch(0, {200, 480});
    Input::BeginTouch(1, {340, 480});
    Frame();
    Input::MoveTouch(1, {400, 480});
    Frame();
    Input::EndTouch(1, {400, 480});
    Frame();
    heard.clear();
    // This move raises no drag although it is five pixels long. It fixes the point from which the
    // remaining finger is measured.
    Input::MoveTouch(0, {205, 480});
    Frame();
    Input::MoveTouch(0, {215, 470});
    Frame();
    Input::EndTouch(0, {215, 470});
    Frame();
    // Measured from the finger, not from the reset (0, 0) of the ended gesture.
    ASSERT_EQ(Said(), (std::vector<std::string>{"Drag", "GestureEnd"}));
    // From (205, 480) to (215, 470), hence (10, -10). Measured from where the finger first landed,
    // it would have been (15, -10).
    EXPECT_EQ(Last("Drag").args.deltaPosition, (Vector2{10, -10}));
}

TEST_F(InputModuleTest, TheMouseMakesTheSameGestures) {
    auto& mouse = Input::Get()->Mouse();
    // Set to the display's own size, so the mouse works on the same 540 x 960 pixels as the
    // touches.
    mouse.SetScreenSize({540, 960});
    // Left button: one finger.
    mouse.ButtonDown(Button::Left, CENTRE, false);
    Frame();
    mouse.Motion(CENTRE + Vector2{40, 0});
    Frame();
    mouse.ButtonUp(Button::Left, CENTRE + Vector2{40, 0});
    Frame();
    EXPECT_EQ(Said(), (std::vector<std::string>{"Drag", "GestureEnd"}));
    // Right button: two fingers moving together.
    heard.clear();
    mouse.ButtonDown(Button::Right, CENTRE, false);
    Frame();
    mouse.Motion(CENTRE + Vector2{0, 30});
    Frame();
    mouse.ButtonUp(Button::Right, CENTRE + Vector2{0, 30});
    Frame();
    EXPECT_EQ(Said(), (std::vector<std::string>{"TwoFingerDrag", "GestureEnd"}));
    // A tolerance is used because this midpoint is worked out from the positions of two emulated
    // fingers.
    EXPECT_NEAR(Last("TwoFingerDrag").args.deltaPosition.y, 30, 0.01f);
    // The wheel: a pinch that spreads.
    heard.clear();
    mouse.Wheel(CENTRE, 1);
    for (int i = 0; i < 3; ++i)
        Frame();
    mouse.Wheel(CENTRE, 2);
    // Enough frames after the last turn of the wheel for its emulated fingers to lift, so that the
    // gesture's end is in the list.
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_FALSE(heard.empty());
    // Just the first and last events are pinned down. How many pinch steps the two turns give is
    // left open.
    EXPECT_EQ(heard.front().what, "Pinch");
    EXPECT_GT(heard.front().args.deltaDistance, 0);
    EXPECT_EQ(heard.back().what, "GestureEnd");
}

TEST_F(InputModuleTest, WithoutAMainCameraTheSceneObjectListsAreEmpty) {
    // Switching off the camera's object takes away the main camera while the module and the rock
    // remain.
    camera->GetSceneObject().SetActive(false);
    Frame();
    EXPECT_TRUE(InputModule::GetSceneObjectsAt(CENTRE).empty());
    Input::BeginTouch(0, CENTRE);
    Frame();
    Input::EndTouch(0, CENTRE);
    Frame();
    // The gesture itself needs no camera: the tap still comes, and just its object lists are
    // empty.
    ASSERT_EQ(Said(), (std::vector<std::string>{"Tap", "GestureEnd"}));
    EXPECT_TRUE(Last("Tap").args.startSceneObjects.empty());
    EXPECT_TRUE(Last("Tap").args.currentSceneObjects.empty());
}

} // namespace
} // namespace wildmend
