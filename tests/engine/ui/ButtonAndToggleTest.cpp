#include "engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

using ButtonTest = UiFixture;

TEST_F(ButtonTest, PressedLookHoldsWhileTheFingerIsDownAndAClickCallsEveryListener) {
    int second = 0;
    playButton->OnClick.AddListener([&] { ++second; });
    UiRect* rect = playButton->GetComponent<UiRect>();
    Color rest = playImage->Color;
    Input::BeginTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_TRUE(playButton->IsPressed());
    Color pressed = playImage->Color;
    EXPECT_FLOAT_EQ(pressed.r, rest.r * 0.88f);
    EXPECT_FLOAT_EQ(pressed.b, rest.b * 0.88f);
    EXPECT_FLOAT_EQ(pressed.a, rest.a);
    EXPECT_FLOAT_EQ(rect->LocalScale.x, 0.95f);
    EXPECT_FLOAT_EQ(rect->LocalScale.y, 0.95f);
    EXPECT_TRUE(log.empty()) << "no click before the finger lifts";
    Input::EndTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_EQ(log, EventLog{"PlayButton:onClick"});
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(playButton->IsPressed());
    EXPECT_EQ(playImage->Color, rest);
    EXPECT_EQ(rect->LocalScale, Vector3::one);

    // The builder's pressed colour wins over the darkening.
    playButton->PressedColor = Color::FromHex("#E0820A");
    Input::BeginTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_EQ(playImage->Color, Color::FromHex("#E0820A"));
    Input::EndTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_EQ(playImage->Color, rest);
}

TEST_F(ButtonTest, SlidingOffOrIntoADragDropsTheLookAndTheClick) {
    // Past the threshold on the button itself: the look goes at once.
    Vector2 play = Centre("PlayButton");
    Input::BeginTouch(0, play);
    Frame();
    Input::MoveTouch(0, play + Vector2{30, 0});
    Frame();
    EXPECT_FALSE(playButton->IsPressed());
    EXPECT_EQ(playButton->GetComponent<UiRect>()->LocalScale, Vector3::one);
    Input::EndTouch(0, play + Vector2{30, 0});
    Frame();
    EXPECT_TRUE(log.empty());

    // The skip button sits on a draggable card: dragging from it drags the
    // card, and the button is let go when the drag begins.
    Drag(Centre("SkipButton"), Centre("Zone"), 3);
    EXPECT_EQ(Collapsed(), (EventLog{"Card:beginDrag", "Card:drag", "Zone:drop", "Card:endDrag"}));
    EXPECT_FALSE(skipButton->IsPressed());
}

TEST_F(ButtonTest, NotInteractableMeansNoLookAndNoClick) {
    // Locked by its group; the group still catches the ray, so nothing behind reacts.
    EXPECT_FALSE(lockedButton->IsInteractable());
    Input::BeginTouch(0, Centre("LockedButton"));
    Frame();
    EXPECT_FALSE(lockedButton->IsPressed());
    Input::EndTouch(0, Centre("LockedButton"));
    Frame();
    EXPECT_TRUE(log.empty());

    playButton->Interactable = false;
    Tap(Centre("PlayButton"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(playImage->Color, Color(1.0f, 0.6f, 0.2f, 1.0f));

    // Turned off while held: the look goes.
    playButton->Interactable = true;
    Input::BeginTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_TRUE(playButton->IsPressed());
    playButton->Interactable = false;
    Frame();
    EXPECT_FALSE(playButton->IsPressed());
    Input::EndTouch(0, Centre("PlayButton"));
    Frame();
    EXPECT_TRUE(log.empty());
}

using ToggleTest = UiFixture;

TEST_F(ToggleTest, ClicksFlipTheValueAndShowTheCheckmark) {
    SceneObject* check = soundToggle->Checkmark.Get();
    EXPECT_TRUE(soundToggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    // The checkmark is part of the toggle: tapping it flips the toggle too.
    Tap(Centre("Checkmark"));
    EXPECT_FALSE(soundToggle->IsOn());
    EXPECT_FALSE(check->ActiveSelf());
    Tap(Centre("SoundToggle"));
    EXPECT_TRUE(check->ActiveSelf());
    EXPECT_EQ(log, (EventLog{"Sound:off", "Sound:on"}));

    log.clear();
    soundToggle->SetIsOn(false, false); // silently
    soundToggle->SetIsOn(false, true);  // no change, no call
    EXPECT_FALSE(check->ActiveSelf());
    soundToggle->SetIsOn(true);
    EXPECT_EQ(log, EventLog{"Sound:on"});

    log.clear();
    soundToggle->GetSceneObject().AddComponent<UiGroup>()->Interactable = false;
    Tap(Centre("SoundToggle"));
    EXPECT_TRUE(soundToggle->IsOn());
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace engine::testing
