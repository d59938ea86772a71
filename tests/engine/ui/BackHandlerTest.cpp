/*
 * Checks which handler answers a back press and what answering does. PushKey queues SDL key
 * events, and stepping the engine lets the display read them and pass them to the topmost handler,
 * whose action adds its object's name to a shared list. The first test asks for the topmost
 * handler directly while handlers, objects and canvases are switched off one after another. The
 * last one calls HandleBack itself, to look at a handler that has a target to click.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/ui/BackHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// Queues a key press as SDL would report it. Nothing reacts until the engine is stepped, so
// several calls in a row land in the same frame.
void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

class BackTest : public ::testing::Test {
protected:
    DrawFixture f{54, 96};
    std::vector<std::string> answered;

    BackHandler* Handler(SceneObject* on) {
        auto* handler = on->AddComponent<BackHandler>();
        // The name is copied now, so renaming the object later does not change what gets logged. A
        // test that reads the answered list must rename the object before calling this.
        std::string name = on->Name;
        handler->Action = [this, name] { answered.push_back(name); };
        return handler;
    }
    SceneObject* Canvas(std::string name, int sortOrder) {
        SceneObject* root = f.engine.CreateObject(std::move(name));
        root->AddComponent<UiRect>()->SetFill();
        // The qualified name is needed because this method hides the Canvas class inside the
        // fixture.
        root->AddComponent<engine::Canvas>()->SortOrder = sortOrder;
        return root;
    }
};

TEST_F(BackTest, TheTopmostActiveHandlerInDrawingOrderAnswers) {
    // A screen on the fixture's canvas with a popup built after it, a canvas
    // drawn over both, and handlers that do not count.
    SceneObject* screen = f.root;
    Handler(screen);
    SceneObject* popup = f.Box("Popup", {0, 0}, {10, 10});
    Handler(popup);
    // Inner is a child of Popup and so is drawn after it, which puts its handler above Popup's.
    SceneObject* inner = f.Box("Inner", {0, 0}, {5, 5}, popup);
    Handler(inner);
    SceneObject* over = Canvas("Over", 5);
    Handler(over);
    SceneObject* under = Canvas("Under", -1);
    Handler(under);

    struct Case {
        const char* What;
        std::function<void()> Change;
        const char* Expected;
    };
    // The cases build on each other: no change is undone, so their order matters. The answer moves
    // down from Over to Inner, Popup, Screen and finally Under as the one on top is taken out, by
    // disabling its canvas, disabling its handler or hiding its object.
    const std::vector<Case> cases = {
        {"the higher canvas", [] {}, "Over"},
        {"a canvas that is off", [&] { over->GetComponent<engine::Canvas>()->SetEnabled(false); }, "Inner"},
        {"a popup on a popup", [] {}, "Inner"},
        {"a disabled handler", [&] { inner->GetComponent<BackHandler>()->SetEnabled(false); }, "Popup"},
        {"a hidden popup", [&] { popup->SetActive(false); }, "Screen"},
        {"the lowest canvas last", [&] { screen->GetComponent<BackHandler>()->SetEnabled(false); }, "Under"},
    };
    // Renaming after Handler is fine here, since the loop compares the object's current name and
    // not the logged one.
    f.root->Name = "Screen";
    for (const Case& c : cases) {
        c.Change();
        BackHandler* top = BackHandler::Topmost();
        ASSERT_NE(top, nullptr) << c.What;
        EXPECT_EQ(top->GetSceneObject().Name, c.Expected) << c.What;
    }
    // Under was the last candidate left, so hiding it leaves nobody to answer and Topmost returns
    // null.
    under->SetActive(false);
    EXPECT_EQ(BackHandler::Topmost(), nullptr) << "no handler: back does nothing";
}

TEST_F(BackTest, EscapeAndThePhonesBackKeyReachTheHandlerThroughTheDisplayOncePerPress) {
    f.root->Name = "Screen";
    Handler(f.root);
    PushKey(SDLK_ESCAPE);
    f.engine.StepFrames(1);
    EXPECT_EQ(answered, std::vector<std::string>{"Screen"});
    EXPECT_FALSE(f.engine.QuitRequested());

    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_a);
    // Two frames, so that a wrongly queued press would have time to be answered as well.
    f.engine.StepFrames(2);
    EXPECT_EQ(answered.size(), 1u) << "a held key's repeats and other keys are no back";

    // Two presses in one frame: one a frame, in order, each to the handler on top then.
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_ESCAPE);
    // The first frame takes the count from 1 to 2 and the next from 2 to 3: the second press waits
    // its turn and is not lost.
    f.engine.StepFrames(1);
    EXPECT_EQ(answered.size(), 2u);
    f.engine.StepFrames(1);
    EXPECT_EQ(answered.size(), 3u);

    // While the UI takes no input, back presses are dropped, not kept for later.
    EventSystem::Get()->SetEnabled(false);
    PushKey(SDLK_ESCAPE);
    f.engine.StepFrames(1);
    EventSystem::Get()->SetEnabled(true);
    // This frame runs with input enabled again; a press that had been kept would raise the count
    // to 4 here.
    f.engine.StepFrames(1);
    EXPECT_EQ(answered.size(), 3u);
}

TEST_F(BackTest, ATargetIsClickedAsAFingerWouldClickIt) {
    SceneObject* close = f.Box("Close", {0, 0}, {10, 10});
    close->AddComponent<Image>();
    auto* button = close->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    SceneObject* toggleObject = f.Box("Switch", {20, 0}, {10, 10});
    auto* toggle = toggleObject->AddComponent<Toggle>();

    auto* handler = f.root->AddComponent<BackHandler>();
    bool actionRan = false;
    handler->Action = [&] { actionRan = true; };
    handler->Target = close;
    f.engine.StepFrames(1);
    handler->HandleBack();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(actionRan) << "the target is pressed instead of the action";

    // Target stays set, so the handler must not fall back to its action just because the click is
    // refused. The hidden target below follows the same rule.
    button->Interactable = false;
    handler->HandleBack();
    EXPECT_EQ(clicks, 1) << "a button that cannot be pressed swallows back";
    close->SetActive(false);
    handler->HandleBack();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(actionRan);

    // The toggle starts off, so a single click turns it on.
    handler->Target = toggleObject;
    handler->HandleBack();
    EXPECT_TRUE(toggle->IsOn()) << "a toggle flips as when tapped";
}

} // namespace
} // namespace engine::testing
