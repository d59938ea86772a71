/*
 * Drives the touch input with hand-made events and checks what the game sees frame by frame.
 * Events are queued between frames and Engine::Step turns them into the touch list, which Frame
 * writes out as one string to compare. The first tests call Input directly and pin the order of
 * phases; the SdlInputTest ones send SDL events through SdlInput, which scales positions to
 * drawable pixels and makes fingers out of mouse buttons and the wheel. An Engine must be alive
 * for touches to be kept.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// "id:Phase@x,y" for every touch of the frame, in order.
std::string Frame(Engine& engine) {
    // Stepping takes in the queued events, so each call moves the touches on by one frame.
    engine.Step(1.0 / 60.0);
    std::string out;
    for (const Touch& t : Input::Touches()) {
        if (!out.empty()) out += ' ';
        // Positions are cut to whole numbers, which keeps small float errors above a whole value
        // out of the text.
        out += std::to_string(t.FingerId) + ':' + ToString(t.Phase) + '@' +
               std::to_string(int(t.Position.x)) + ',' + std::to_string(int(t.Position.y));
    }
    return out;
}

TEST(InputTest, PhasesFollowTheFingerAndAnEndIsReportedForOneFrame) {
    Engine engine;
    Input::BeginTouch(3, {10, 20});
    EXPECT_EQ(Frame(engine), "3:Began@10,20");
    EXPECT_EQ(Frame(engine), "3:Stationary@10,20");
    // Two moves in one frame become one. The delta runs from the last reported place to the
    // newest: (10,20) to (18,24) is (8,4).
    Input::MoveTouch(3, {15, 20});
    Input::MoveTouch(3, {18, 24});
    EXPECT_EQ(Frame(engine), "3:Moved@18,24");
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(8, 4));
    Input::MoveTouch(3, {18, 24}); // no movement: stays stationary
    EXPECT_EQ(Frame(engine), "3:Stationary@18,24");
    // An end may carry a new place; the step from (18,24) to (20,24) is reported with the Ended
    // phase, not as a Moved before it.
    Input::EndTouch(3, {20, 24});
    EXPECT_EQ(Frame(engine), "3:Ended@20,24");
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(2, 0));
    EXPECT_EQ(Frame(engine), "");
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, AFilterDropsTheEventsItRefusesUntilItIsTakenAway) {
    Engine engine;
    Input* input = Input::Get();
    // Returning false drops the event before it becomes a touch. Finger 2 is refused for its end
    // as well as its begin, so neither shows.
    input->SetFilter([](int finger, Vector2, TouchPhase) { return finger != 2; });
    Input::BeginTouch(2, {1, 1});
    Input::BeginTouch(4, {7, 7});
    EXPECT_EQ(Frame(engine), "4:Began@7,7");
    Input::EndTouch(2, {1, 1});
    Input::EndTouch(4, {7, 7});
    EXPECT_EQ(Frame(engine), "4:Ended@7,7");
    // An empty function takes the filter away.
    input->SetFilter({});
    Input::BeginTouch(2, {3, 3});
    EXPECT_EQ(Frame(engine), "2:Began@3,3");
}

TEST(InputTest, EventsQueuedInOneFrameNeverSkipAPhase) {
    Engine engine;
    // A whole tap and a second press of the same finger arrive before one frame.
    Input::BeginTouch(0, {5, 5});
    // The begin has a frame to itself, so the move and the end wait for the next one and come out
    // together as Ended@9,5. The second press waits one frame more and then joins behind finger 1,
    // as the list keeps the order of arrival.
    Input::MoveTouch(0, {9, 5});
    Input::EndTouch(0, {9, 5});
    Input::BeginTouch(0, {50, 50});
    Input::BeginTouch(1, {70, 70});
    EXPECT_EQ(Frame(engine), "0:Began@5,5 1:Began@70,70");
    EXPECT_EQ(Frame(engine), "0:Ended@9,5 1:Stationary@70,70");
    EXPECT_EQ(Frame(engine), "1:Stationary@70,70 0:Began@50,50");
    // Down again without an up cancels the old touch first.
    Input::BeginTouch(1, {80, 80});
    // The cancel is reported at the old place, and the new press follows a frame later.
    EXPECT_EQ(Frame(engine), "1:Canceled@70,70 0:Stationary@50,50");
    EXPECT_EQ(Frame(engine), "0:Stationary@50,50 1:Began@80,80");
}

TEST(InputTest, MovesOfUnknownFingersAreIgnoredAndNoEngineMeansNoTouches) {
    {
        Engine engine;
        Input::MoveTouch(4, {1, 1});
        Input::EndTouch(4, {1, 1});
        EXPECT_EQ(Frame(engine), "");
    }
    // The engine has gone with the block above; the static calls must still answer.
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::BeginTouch(0, {1, 1}); // nowhere to go, and no crash
    // With no touch at that index a default one comes back, with finger id 0.
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
}

TEST(InputTest, CancelAllEndsEveryFinger) {
    Engine engine;
    Input::BeginTouch(0, {1, 1});
    Input::BeginTouch(1, {2, 2});
    Frame(engine);
    // This move is still queued when CancelAll comes and is dropped with it: the cancel is
    // reported at (1,1), not (5,5).
    Input::MoveTouch(0, {5, 5});
    Input::Get()->CancelAll();
    EXPECT_EQ(Frame(engine), "0:Canceled@1,1 1:Canceled@2,2");
    EXPECT_EQ(Frame(engine), "");
}

// The SDL backend, fed synthetic events as SDL would deliver them.
class SdlInputTest : public ::testing::Test {
protected:
    // The window is half the drawable's size each way, so mouse positions come out doubled in the
    // tests below.
    SdlInputTest() : sdl(*Input::Get()) { sdl.SetGeometry({540, 960}, {1080, 1920}); } // a high-DPI window

    void Mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button events keep x and y in different members, so the
        // right one must be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        sdl.HandleEvent(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        sdl.HandleEvent(e);
    }
    void Wheel(float y, int x, int py) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = y;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.mouseX = x;
        e.wheel.mouseY = py;
        sdl.HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1. The default device is
    // just one that is not SDL's mouse device.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.HandleEvent(e);
    }
    // Gives -1 unless exactly two fingers are down, so a missing finger fails the comparisons that
    // expect a real distance.
    float Spread() {
        auto& t = Input::Touches();
        return t.size() == 2 ? Vector2::Distance(t[0].Position, t[1].Position) : -1;
    }
    // Only to be called with two touches down; it indexes both without a check.
    Vector2 Midpoint() {
        auto& t = Input::Touches();
        return (t[0].Position + t[1].Position) * 0.5f;
    }

    // The engine must stay above sdl: members are built in this order, and the constructor hands
    // Input::Get() to sdl.
    Engine engine;
    SdlInput sdl;
};

TEST_F(SdlInputTest, FingersAreScaledToTheDrawableAndGetSmallIds) {
    // 0.5 * 1080 = 540 and 0.25 * 1920 = 480. SDL's finger ids can be any number, so they are
    // mapped to the lowest free small one, here 0.
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    EXPECT_EQ(Frame(engine), "0:Began@540,480 1:Began@108,192");
    Finger(SDL_FINGERMOTION, 42, 0.2f, 0.1f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    EXPECT_EQ(Frame(engine), "0:Ended@540,480 1:Moved@216,192");
    Finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f); // reuses the freed id
    EXPECT_EQ(Frame(engine), "1:Stationary@216,192 0:Began@0,0");
    // Touches SDL synthesises from the mouse, and mouse events it makes up from touches, are not doubled.
    Finger(SDL_FINGERDOWN, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    sdl.HandleEvent(e);
    EXPECT_EQ(Frame(engine), "1:Stationary@216,192 0:Stationary@0,0");
}

TEST_F(SdlInputTest, LeftButtonIsFingerZeroInPixels) {
    Mouse(SDL_MOUSEMOTION, 0, 10, 10); // hovering is no touch
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    EXPECT_EQ(Frame(engine), "0:Began@200,400");
    Mouse(SDL_MOUSEMOTION, 0, 110, 200);
    EXPECT_EQ(Frame(engine), "0:Moved@220,400");
    // While the left button holds a finger, another button neither adds one nor ends it. The
    // release then ends it at 111 * 2 = 222.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 110, 200); // a second button changes nothing
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 111, 200);
    EXPECT_EQ(Frame(engine), "0:Ended@222,400");
    EXPECT_EQ(Frame(engine), "");
}

TEST_F(SdlInputTest, RightButtonAndCtrlLeftHoldTwoFingersThatMoveTogether) {
    struct Case {
        const char* Name;
        Uint8 Button;
        bool Ctrl;
    };
    for (Case c : {Case{"right", SDL_BUTTON_RIGHT, false}, Case{"ctrl+left", SDL_BUTTON_LEFT, true}}) {
        SCOPED_TRACE(c.Name);
        // Ctrl has to be down before the press, as the press decides between one finger and two.
        if (c.Ctrl) Key(SDL_KEYDOWN, SDLK_LCTRL);
        Mouse(SDL_MOUSEBUTTONDOWN, c.Button, 200, 300);
        Frame(engine);
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Began);
        EXPECT_EQ(Midpoint(), Vector2(400, 600));
        float spread = Spread();
        EXPECT_GT(spread, 50);
        Mouse(SDL_MOUSEMOTION, 0, 230, 290);
        Frame(engine);
        EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
        // The pointer went (30,-10) in window units, which is (60,-20) in pixels. Both fingers
        // move by the same amount, so the spread stays.
        EXPECT_TRUE(Vector2::Approximately(Input::GetTouch(0).DeltaPosition, {60, -20}, 1e-3f));
        EXPECT_TRUE(Vector2::Approximately(Input::GetTouch(1).DeltaPosition, {60, -20}, 1e-3f));
        EXPECT_FLOAT_EQ(Spread(), spread);
        if (c.Ctrl) Key(SDL_KEYUP, SDLK_LCTRL); // letting go of Ctrl mid-drag keeps both fingers
        Mouse(SDL_MOUSEBUTTONUP, c.Button, 230, 290);
        Frame(engine);
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
        // Both rounds share one fixture, so the first must leave no finger down for the second.
        EXPECT_EQ(Frame(engine), "");
    }
}

TEST_F(SdlInputTest, WheelPinchesAroundThePointerAndLiftsWhenItRests) {
    // The pointer at (270,480) is (540,960) in pixels, the middle of the pinch. It stays there
    // even when a later notch comes with the pointer elsewhere.
    Wheel(2, 270, 480);
    Frame(engine);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    float start = Spread();
    EXPECT_EQ(Midpoint(), Vector2(540, 960));
    Frame(engine); // the spread arrives one frame after the fingers went down
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    float wider = Spread();
    EXPECT_GT(wider, start);
    Wheel(-3, 100, 100); // closes around the same point
    Frame(engine);
    EXPECT_LT(Spread(), wider);
    EXPECT_EQ(Midpoint(), Vector2(540, 960));
    int frames = 0;
    // Counts the frames after the last notch until the fingers lift. The bound of 100 turns a
    // pinch that never ends into a failed check instead of a hang.
    while (Input::TouchCount() == 2 && Input::GetTouch(0).Phase != TouchPhase::Ended && frames < 100) {
        Frame(engine);
        ++frames;
    }
    EXPECT_EQ(frames, MouseTouchEmulator::PINCH_IDLE_FRAMES);
    EXPECT_EQ(Frame(engine), "");
    // A press during a pinch ends the pinch first.
    Wheel(1, 10, 10);
    Frame(engine);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50);
    // Both pinch fingers lie around (20,20), twice the pointer's (10,10), and one may fall outside
    // the screen. They still hold ids 0 and 1 when the press arrives, so it gets 2.
    EXPECT_EQ(Frame(engine), "0:Ended@-131,20 1:Ended@171,20 2:Began@100,100");
}

TEST_F(SdlInputTest, LosingFocusCancelsEveryFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Frame(engine);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.HandleEvent(e);
    // Mouse and real fingers are cancelled alike, each at its last place.
    EXPECT_EQ(Frame(engine), "0:Canceled@20,20 1:Canceled@540,960");
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10); // the late release is no new touch
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    EXPECT_EQ(Frame(engine), "");
}

} // namespace
