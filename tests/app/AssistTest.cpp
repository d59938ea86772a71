// The assist: the guide hand shows the automatic player's next step once the
// player rests, and with the "Assist" switch on a tap anywhere plays that step.
#include <gtest/gtest.h>

#include "animals/AnimalManager.h"
#include "app/autoplay/AssistDriver.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "flow/AccessibilityToggles.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "rescue_centre/GuideHand.h"
#include "rescue_centre/FTUEHand.h"
#include "rescue_centre/RescueCentreWorld.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

class AssistTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }
    AssistDriver& Assist() { return *GetEngine().GetSystem<AssistDriver>(); }
    GuideHand* Hand() {
        engine::SceneObject* object = Find("AssistHand");
        return object ? object->GetComponent<GuideHand>() : nullptr;
    }
    std::shared_ptr<AnimalData> FirstAnimal() {
        if (!AnimalManager::Exists() || AnimalManager::Instance()->Animals().empty()) return nullptr;
        return AnimalManager::Instance()->Animals()[0];
    }
    engine::LogCapture log;
};

TEST_F(AssistTest, AFreshSaveIsPlayedToTheFirstRescueByTapsOnOnePoint) {
    AccessibilityToggles::SetAssist(true);
    RunUntilShown(GameState::MainMenu);
    // Below the middle: open map, a room and the board on the screens on the way.
    const engine::Vector2 point{540, 1200};
    int taps = 0;
    for (; taps < 1500; ++taps) {
        if (FirstAnimal() && FirstAnimal()->Status == AnimalStatus::Completed) break;
        TapAt(point);
        StepSeconds(0.3);
    }
    ASSERT_TRUE(FirstAnimal());
    EXPECT_EQ(FirstAnimal()->Status, AnimalStatus::Completed) << "after " << taps << " taps";
    for (const char* step : {"tap PlayButton", "tap RescueButton", "drag Cell_r", "drag Animal_0 to ExaminationRoom",
                             "drag Brick_", "drag Animal_0 to VehicleBay", "tap CollectButton"})
        EXPECT_TRUE(log.Contains(std::string("Assist: ") + step)) << step;
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(AssistTest, TheHandShowsTheSuggestedStepAfterTheIdleWaitAndATouchPutsItAway) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    // The wait starts at the last touch, the play button's.
    const double tapped = engine::Time::UnscaledNow();
    RunUntilShown(GameState::Map);
    RunUntil([] { return engine::UiLocator::FindCentre("AnimalMarker0").has_value(); }, 10, "the first marker");
    auto step = Assist().Suggestion();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->Text(), "tap AnimalMarker0");
    RunUntil([this] { return Hand()->IsShowing(); }, AssistDriver::IDLE_SECONDS + 2, "the hand");
    EXPECT_GE(engine::Time::UnscaledNow() - tapped, AssistDriver::IDLE_SECONDS);
    const engine::Vector2 marker = *engine::UiLocator::FindCentre("AnimalMarker0");
    const engine::Vector2 tip = Hand()->GetSceneObject().GetComponent<engine::UiRect>()->Position();
    // The fingertip on the marker, following it as the view glides on.
    EXPECT_NEAR(tip.x, marker.x, 1);
    EXPECT_NEAR(tip.y, marker.y, 1);
    StepSeconds(2);
    const engine::Vector2 later = *engine::UiLocator::FindCentre("AnimalMarker0");
    EXPECT_NEAR(Hand()->GetSceneObject().GetComponent<engine::UiRect>()->Position().x, later.x, 1);

    // Switched off, a tap is the player's own: it sends the vehicle and the hand goes.
    ASSERT_TRUE(Tap("AnimalMarker0"));
    EXPECT_FALSE(Hand()->IsShowing());
    EXPECT_EQ(FirstAnimal()->Status, AnimalStatus::WaitingRescue);
    EXPECT_FALSE(log.Contains("Assist: "));
    // While the vehicle drives nobody is waited for: no hand; at the animal the marker waits for a tap.
    ASSERT_TRUE(FirstAnimal()->StatusTimerActive);
    while (FirstAnimal()->StatusTimerActive) {
        StepFrames(6);
        ASSERT_FALSE(Hand()->IsShowing()) << "during the drive";
    }
    RunUntil([this] { return Hand()->IsShowing(); }, AssistDriver::IDLE_SECONDS + 2, "the hand at the arrival");
    EXPECT_EQ(Assist().Suggestion()->Why, "open the rescue popup");
}

TEST_F(AssistTest, TheHandShowsItsStepAFewTimesThenRestsOnItUntilATouch) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    RunUntil([this] { return Hand()->IsShowing(); }, AssistDriver::IDLE_SECONDS + 5, "the hand");
    // Each gesture: a press held through the sweep, a release, the glide back and a pause.
    const double gesture = GuideHand::SWEEP_SECONDS + GuideHand::RETURN_SECONDS + 1.5;
    StepSeconds(AssistDriver::GESTURES * gesture + 1);
    // At rest: shown, not pressing, and not moving, so the still map draws nothing.
    const engine::Vector2 rest = Hand()->GetSceneObject().GetComponent<engine::UiRect>()->Position();
    for (int i = 0; i < 50; ++i) {
        StepSeconds(0.1);
        ASSERT_TRUE(Hand()->IsShowing()) << "at " << i / 10.0 << " s";
        ASSERT_FALSE(Hand()->IsPressed()) << "at " << i / 10.0 << " s";
        const engine::Vector2 at = Hand()->GetSceneObject().GetComponent<engine::UiRect>()->Position();
        ASSERT_NEAR(at.x, rest.x, 0.5);
        ASSERT_NEAR(at.y, rest.y, 0.5);
    }
    ASSERT_TRUE(Tap("AnimalMarker0"));
    EXPECT_FALSE(Hand()->IsShowing());
}

TEST_F(AssistTest, WhileTheGuideAsksForTheShelterTheHandPointsThereNotAtTheNewAnimal) {
    AccessibilityToggles::SetAssist(true);
    RunUntilShown(GameState::MainMenu);
    auto status = [this] { return FirstAnimal() ? FirstAnimal()->Status : AnimalStatus::Idle; };
    for (int taps = 0; taps < 600; ++taps) {
        if (status() == AnimalStatus::InRescueVehicle || status() == AnimalStatus::InReception) break;
        TapAt({540, 1200});
        StepSeconds(0.3);
    }
    AccessibilityToggles::SetAssist(false);
    // An animal comes up while the vehicle is away: nobody speaks of it yet.
    ASSERT_EQ(status(), AnimalStatus::InRescueVehicle);
    AnimalManager::Instance()->CreateNewRandomAnimal();
    RunUntil([&] { return status() == AnimalStatus::InReception; }, 90, "the drive to the centre");
    RunUntilShown(GameState::Map);
    RunUntil([] { return engine::UiLocator::FindCentre("AnimalMarker1").has_value(); }, 10, "the new marker");
    const std::string line = "The Raccoon arrived at the Shelter. Tap the Shelter.";
    RunUntil([&] { return Dump("map")["bubble"]["text"] == line; }, 5, "the guide's line");
    // The hand follows the game at its next look; from then on, while the line
    // shows, it points at the Shelter, never at the new animal.
    StepSeconds(AssistDriver::LOOK_EVERY + 0.1);
    const engine::Vector2 shelter = *engine::UiLocator::FindCentre("RescueCentreButton");
    int shown = 0;
    for (int i = 0; i < 10 * (AssistDriver::IDLE_SECONDS + 3); ++i) {
        StepSeconds(0.1);
        ASSERT_EQ(Dump("map")["bubble"]["text"], line);
        if (!Hand()->IsShowing()) continue;
        ++shown;
        const engine::Vector2 tip = Hand()->GetSceneObject().GetComponent<engine::UiRect>()->Position();
        ASSERT_NEAR(tip.x, shelter.x, 1) << "at " << i / 10.0 << " s";
        ASSERT_NEAR(tip.y, shelter.y, 1) << "at " << i / 10.0 << " s";
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Assist().Suggestion()->Text(), "tap RescueCentreButton");
}

TEST_F(AssistTest, TheSettingsKeepTheirTapsSoTheSwitchCanBeTurnedBack) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("AssistToggle"));
    EXPECT_TRUE(AccessibilityToggles::Assist());
    // On, the options still take their taps: off again, and on.
    ASSERT_TRUE(Tap("AssistToggle"));
    EXPECT_FALSE(AccessibilityToggles::Assist());
    ASSERT_TRUE(Tap("AssistToggle"));
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);
    EXPECT_FALSE(engine::UiLocator::FindCentre("OptionsWindow").has_value());
    EXPECT_FALSE(log.Contains("Assist: "));
    ASSERT_TRUE(Tap("OptionsToggle")) << "the way to the settings is the player's own";
    StepSeconds(0.5);
    EXPECT_TRUE(engine::UiLocator::FindCentre("OptionsWindow").has_value());
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);

    // Anywhere else the tap plays the suggested step: the title's is to play.
    TapAt({900, 300});
    RunUntilShown(GameState::Map);
    EXPECT_TRUE(log.Contains("Assist: tap PlayButton (start playing)"));
}

TEST_F(AssistTest, InALevelATapPlaysTheSwapTheHintShows) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    auto animal = std::make_shared<AnimalData>();
    animal->Id = 3;
    Events::Instance().Raise(std::make_shared<GoToMatch3Event>(animal));
    RunUntilShown(GameState::Match3Game);
    AccessibilityToggles::SetAssist(true);
    RunUntil([this] { return Dump("level")["hintShown"] == true; }, 10, "the hint");
    const auto hint = Dump("level")["hint"];
    const int moves = Dump("level")["movesLeft"];
    TapAt({540, 1850});
    RunUntil([&] { return Dump("level")["movesLeft"] == moves - 1; }, 3, "the swap played");
    EXPECT_TRUE(log.Contains("Assist: drag " + hint[0].get<std::string>() + " to " + hint[1].get<std::string>() +
                             " (swap the hinted tiles)"));
}

class AssistInTheCentreTest : public RescueCentreWorld {};

TEST_F(AssistInTheCentreTest, TheCentresOwnHandIsTheOnlyOneWhileItShowsOrWaits) {
    EnterWithFirstAnimal();
    auto* assist = Find("AssistHand")->GetComponent<GuideHand>();
    auto* centre = engine::FindObjectOfType<FTUEHand>();
    ASSERT_NE(centre, assist);
    bool centreShown = false;
    for (int i = 0; i < 20 * 10; ++i) {
        StepFrames(6);
        centreShown = centreShown || centre->IsShowing();
        ASSERT_FALSE(assist->IsShowing()) << "at " << i / 10.0 << " s";
    }
    EXPECT_TRUE(centreShown);
}

} // namespace
} // namespace wildmend::testing
