/*
 * Runs the ready-made popup, jump and toggle animations, and one hand-built controller, on small
 * scene trees stepped at a fixed rate. Tests set a trigger or boolean, and the animator acts on it
 * during a following engine step, so a step comes between each request and its check. Results are
 * read from the animated objects themselves: active flag, group alpha, scale, position, sprite and
 * tint. The popup tests share a fixture that also counts the frames spent in a state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Engine.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// holder (animator, stays active) / Content (UiGroup) / Window (scaled)
class PopupPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = engine.CreateObject("PopupMapRescue");
        holder->AddComponent<UiRect>();
        content = holder->CreateChild("Content");
        content->AddComponent<UiRect>();
        group = content->AddComponent<UiGroup>();
        window = content->CreateChild("Window")->AddComponent<UiRect>();
        // The paths are relative to the holder. The animator sits above Content so that it keeps
        // running when the animation deactivates Content.
        animator = holder->AddComponent<Animator>(AnimatorPresets::Popup("Content", "Content/Window"));
        // The first step enters the starting state and applies its pose, which the hidden-state
        // test reads without stepping further.
        engine.Step(FRAME);
    }

    // Steps until the animator leaves `state`; returns the frames it took.
    int FramesIn(const char* state, int limit = 120) {
        int frames = 0;
        // Returns 0 at once if the state is not active. The limit of 120 frames, 2 s, ends the
        // loop if the state is never left.
        while (animator->IsInState(state) && frames < limit) {
            engine.Step(FRAME);
            ++frames;
            // Keeps the largest scale over all calls in a test; it is not reset between them.
            peakScale = std::max(peakScale, window->LocalScale.x);
        }
        return frames;
    }

    Engine engine;
    SceneObject* holder = nullptr;
    SceneObject* content = nullptr;
    UiGroup* group = nullptr;
    UiRect* window = nullptr;
    Animator* animator = nullptr;
    float peakScale = 0;
};

TEST_F(PopupPresetTest, StartsHidden) {
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_EQ(group->Alpha, 0.0f);
    EXPECT_EQ(window->LocalScale, Vector3(0, 0, 0));
}

TEST_F(PopupPresetTest, OpensWithABounceThenClosesFasterOnClose) {
    animator->SetTrigger("Open");
    engine.Step(FRAME);
    // Fatal, because FramesIn would count 0 frames if the opening had not begun.
    ASSERT_TRUE(animator->IsInState("Opening"));
    EXPECT_TRUE(content->ActiveSelf());
    int opening = FramesIn("Opening");
    // 0.25 s at 60 frames a second is 15 steps, not counting the step above that entered the
    // state.
    EXPECT_EQ(opening, 15) << "0.25 s";
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_GT(peakScale, 1.03f) << "a small bounce";
    EXPECT_LT(peakScale, 1.12f);
    EXPECT_EQ(window->LocalScale, Vector3(1, 1, 1));
    EXPECT_EQ(group->Alpha, 1.0f);

    // The trigger is set by hash here and by name above; both forms must reach the same parameter.
    animator->SetTrigger(Animator::StringToHash("Close"));
    engine.Step(FRAME);
    ASSERT_TRUE(animator->IsInState("Closing"));
    int closing = FramesIn("Closing");
    EXPECT_LT(closing, opening);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_FALSE(content->ActiveSelf()) << "deactivated at the end of closing";
    EXPECT_EQ(group->Alpha, 0.0f);
}

TEST_F(PopupPresetTest, CancelClosesAndANewOpenReopens) {
    animator->SetTrigger("Open");
    // Longer than the 0.25 s opening, so Cancel arrives with the popup fully open.
    engine.StepSeconds(0.5, FRAME);
    animator->SetTrigger("Cancel");
    engine.Step(FRAME);
    EXPECT_TRUE(animator->IsInState("Closing"));
    animator->SetTrigger("Open"); // arrives while closing: waits, then opens again
    // 12 frames are enough to finish closing and take the waiting Open, but too few to finish the
    // new opening.
    engine.StepSeconds(0.2, FRAME);
    EXPECT_TRUE(animator->IsInState("Opening"));
    engine.StepSeconds(0.3, FRAME);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(content->ActiveSelf());
}

TEST_F(PopupPresetTest, CloseDuringOpeningClosesAndStaleTriggersDoNotLinger) {
    animator->SetTrigger("Open");
    // 4 of the 15 opening frames, so Close arrives partway through.
    engine.StepFrames(4, FRAME);
    animator->SetTrigger("Close");
    engine.StepSeconds(0.3, FRAME);
    EXPECT_TRUE(animator->IsInState("Hidden"));

    // Pressed twice: the second press finds the popup hidden and is used up there.
    animator->SetTrigger("Cancel");
    // Gives the hidden state time to use up the Cancel before the next Open is set.
    engine.StepSeconds(0.1, FRAME);
    animator->SetTrigger("Open");
    engine.StepSeconds(0.5, FRAME);
    EXPECT_TRUE(animator->IsInState("Open")) << "an old Cancel must not close the next opening";
    // And an Open while open does not wait to reopen the popup after the next close.
    animator->SetTrigger("Open");
    // This step lets the open state use up the extra trigger before Close is set.
    engine.Step(FRAME);
    animator->SetTrigger("Close");
    // Closing takes less than 0.25 s, so a leftover Open would have the popup opening or open
    // again by now.
    engine.StepSeconds(0.5, FRAME);
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

TEST(JumpPresetTest, HopsAndSettlesBackWithoutDrift) {
    Engine engine;
    SceneObject* picture = engine.CreateObject("Animal");
    auto* rect = picture->AddComponent<UiRect>();
    // A start away from the origin shows that the hop is added to the resting position.
    rect->AnchoredPosition = {100, 200};
    auto* animator = picture->AddComponent<Animator>(AnimatorPresets::Jump());
    engine.Step(FRAME);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Jump");
    // UI y grows downwards, so the highest point is the smallest y, and the hop has to get above
    // 170.
    float highest = 200;
    for (int i = 0; i < 15; ++i) {
        engine.Step(FRAME);
        highest = std::min(highest, rect->AnchoredPosition.y);
    }
    EXPECT_LT(highest, 200 - 30) << "rises (UI y points down)";
    animator->SetTrigger("Jump"); // again in mid-air: starts over from the ground
    engine.StepSeconds(1.0, FRAME);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // An exact match: had the second jump taken its mid-air position as the ground, the picture
    // would come to rest too high.
    EXPECT_EQ(rect->AnchoredPosition, Vector2(100, 200));
    EXPECT_EQ(rect->LocalScale, Vector3(1, 1, 1));
}

TEST(JumpPresetTest, WorksOnATransformWithAWorldRise) {
    Engine engine;
    SceneObject* figure = engine.CreateObject("Figure");
    auto* transform = figure->AddComponent<Transform>();
    // The first argument is the UI rise, left empty here; the second is the rise used on a
    // Transform, where y points up.
    auto* animator = figure->AddComponent<Animator>(AnimatorPresets::Jump({}, Vector3(0, 0.3f, 0)));
    engine.Step(FRAME);
    animator->SetTrigger("Jump");
    float highest = 0;
    // 40 frames, about 0.67 s, cover the whole hop, so the final position can be checked without
    // further steps.
    for (int i = 0; i < 40; ++i) {
        engine.Step(FRAME);
        highest = std::max(highest, transform->LocalPosition().y);
    }
    // The peak is sampled once per frame and may fall between two samples, hence the tolerance.
    EXPECT_NEAR(highest, 0.3f, 0.02f);
    EXPECT_EQ(transform->LocalPosition(), Vector3(0, 0, 0));
}

TEST(TogglePresetTest, FollowsItsBoolean) {
    Engine engine;
    SceneObject* holder = engine.CreateObject("Settings");
    SceneObject* panel = holder->CreateChild("Panel");
    panel->AddComponent<UiRect>();
    panel->AddComponent<UiGroup>();
    auto* animator = holder->AddComponent<Animator>(AnimatorPresets::Toggle("Open", "Panel"));
    engine.Step(FRAME);
    EXPECT_FALSE(panel->ActiveSelf());
    // Unlike a trigger, the boolean keeps its value, so the panel stays shown until it is set to
    // false.
    animator->SetBool("Open", true);
    engine.StepSeconds(0.5, FRAME);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_TRUE(panel->ActiveSelf());
    animator->SetBool("Open", false);
    engine.StepSeconds(0.5, FRAME);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(AnimatorUiTracksTest, PictureSwapAndTintOnAnImage) {
    Engine engine;
    SceneObject* holder = engine.CreateObject("holder");
    holder->AddComponent<UiRect>();
    auto* image = holder->AddComponent<Image>();
    Sprite open = Sprite::Load("Raccoon");
    Sprite blink = Sprite::Load("RaccoonBlink");
    auto c = std::make_shared<AnimatorController>("blink");
    // The empty paths address the holder itself, which carries the image. The last picture key
    // repeats the open sprite at 1.0 s, giving this track the same end as the tint.
    c->AddState("Idle")
        .SetLoop()
        .Add(AnimTrack::Picture("", 0.0f, open).Then(0.5f, blink).Then(0.6f, open).Then(1.0f, open))
        .Add(AnimTrack::Tint("", {{0, Color::white}, {1.0f, Color(1, 0, 0, 1)}}));
    holder->AddComponent<Animator>(c);
    engine.Step(0.1);
    EXPECT_EQ(image->GetSprite(), open);
    // The first step entered the state at time 0, so five more steps of 0.1 reach 0.5 s, where the
    // blink begins. The tint confirms the time: halfway from white to red, green and blue are 0.5.
    engine.StepFrames(5, 0.1);
    EXPECT_EQ(image->GetSprite(), blink);
    EXPECT_TRUE(Color::Approximately(image->Color, Color(1, 0.5f, 0.5f, 1), 1e-4f));
    // At 0.6 s the next key brings the open picture back.
    engine.Step(0.1);
    EXPECT_EQ(image->GetSprite(), open);
}

} // namespace
