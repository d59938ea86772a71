/*
 * Takes the booted game from screen to screen by pressing its buttons by name, and checks what
 * each change leaves behind: the loaded scenes, the fade cover, the level's animal, the audio
 * state and the shop's dialogs. A test waits with RunUntilShown until a screen is up, taps, and
 * waits again, because a change runs over many frames. Popups get a moment to open before the next
 * press. Boot stays loaded throughout with one screen beside it, so managers are asked for again
 * on any screen, while objects of a screen go with its scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "animals/records/AnimalData.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "flow/GameManager.h"
#include "flow/ScreenManager.h"
#include "foundation/Events.h"
#include "match3/Match3Manager.h"
#include "shop/FakeShopManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using ::testing::ElementsAre;

class SceneFlowTest : public GameFixture {
protected:
    // Flow needs no pixels; the first test boots with the display as the game does.
    void SetUp() override { BootGame({.WithDisplay = false}); }

    // The order counts: ElementsAre compares the names one by one, so Boot must come first and no
    // old screen may remain.
    std::vector<std::string> Loaded() { return GetEngine().Scenes().LoadedSceneNames(); }
    // The fade image is switched off when no change is under way; while it is enabled it covers
    // the screen and takes the presses.
    bool CoverDown() { return !ScreenManager::Instance()->FadeImage()->Enabled(); }
};

TEST_F(SceneFlowTest, BootShowsTheMenuAndPlayTakesThePlayerToTheMap) {
    // Boots once more, this time with the default options, so the frames counted below start from
    // here.
    BootGame();
    StepFrames(2);
    EXPECT_FALSE(CoverDown()) << "the first frames are covered";
    RunUntilShown(GameState::MainMenu);
    EXPECT_THAT(Loaded(), ElementsAre("Boot", "MainMenu"));
    EXPECT_TRUE(CoverDown());

    ASSERT_TRUE(Tap("PlayButton"));
    // The press alone does not finish the change; the map is checked after the wait.
    EXPECT_TRUE(GameManager::Instance()->IsChangingState());
    RunUntilShown(GameState::Map);
    EXPECT_THAT(Loaded(), ElementsAre("Boot", "Map"));
    EXPECT_TRUE(CoverDown());
}

TEST_F(SceneFlowTest, TheCoverCatchesTapsWhileTheScreenChanges) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    StepFrames(5); // fading out
    // True means the button was found and touched, not that it reacted. The cover takes the press,
    // so the panel below must stay closed.
    ASSERT_TRUE(Tap("OptionsToggle"));
    EXPECT_FALSE(Find("OptionsPanel")->ActiveSelf());
    // The swallowed press must not disturb the change already begun.
    RunUntilShown(GameState::Map);
    EXPECT_THAT(Loaded(), ElementsAre("Boot", "Map"));
}

TEST_F(SceneFlowTest, EveryScreenHasAWayOnAndBack) {
    RunUntilShown(GameState::MainMenu);
    struct Step {
        const char* Button;
        GameState Then;
    };
    // The steps form one round trip, each starting on the screen the one before it left. Where the
    // state stays the same, as with LevelButton on the map, the press opens a popup that holds the
    // next button.
    for (Step step :
         {Step{"PlayButton", GameState::Map}, Step{"LevelButton", GameState::Map},
          Step{"LevelPathPlay", GameState::Match3Game},
          Step{"SettingsButton", GameState::Match3Game}, Step{"SettingsLeaveButton", GameState::Map},
          Step{"RescueCentreButton", GameState::RescueClinic},
          Step{"TreatmentButton", GameState::MergeGame},
          Step{"BackToRescueCentreButton", GameState::RescueClinic}, Step{"MapButton", GameState::Map},
          Step{"MenuButton", GameState::MainMenu}}) {
        ASSERT_TRUE(Tap(step.Button)) << step.Button;
        StepSeconds(0.3); // a popup opening finishes before the next press
        RunUntilShown(step.Then);
        // Boot and the current screen: a third name would be a screen left loaded, and fewer would
        // mean one is missing.
        ASSERT_EQ(Loaded().size(), 2u) << step.Button;
    }
    ASSERT_TRUE(Tap("PlayButton")) << "the menu takes one more press after coming back";
    RunUntilShown(GameState::Map);
}

TEST_F(SceneFlowTest, TheLevelGetsAFreshAnimalFromTheMapAndLosesItOnTheWayBack) {
    RunUntilShown(GameState::MainMenu);
    Tap("PlayButton");
    RunUntilShown(GameState::Map);
    // These presses are not checked themselves; a missed one shows when the level does not appear
    // in time.
    Tap("LevelButton");
    StepSeconds(0.3);
    Tap("LevelPathPlay");
    RunUntilShown(GameState::Match3Game);
    // Checked for null first, since the next line reads through the pointer.
    ASSERT_NE(Match3Manager::CurrentAnimal, nullptr);
    EXPECT_EQ(Match3Manager::CurrentAnimal->Id, -1);
    EXPECT_FALSE(AudioManager::Instance()->GetAudioListener()->Enabled()) << "the level has its own";
    Tap("SettingsButton");
    StepSeconds(0.3);
    Tap("SettingsLeaveButton");
    RunUntilShown(GameState::Map);
    // The animal is held in a static, which would outlive the level's scene if it were not cleared
    // on the way out.
    EXPECT_EQ(Match3Manager::CurrentAnimal, nullptr);
    EXPECT_TRUE(AudioManager::Instance()->GetAudioListener()->Enabled());
}

TEST_F(SceneFlowTest, TheOptionsPanelOpensAndClosesAndItsSwitchesSetTheAudioState) {
    RunUntilShown(GameState::MainMenu);
    engine::SceneObject* options = Find("OptionsPanel");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->ActiveSelf());
    ASSERT_TRUE(Tap("OptionsToggle"));
    EXPECT_TRUE(options->ActiveSelf());
    StepSeconds(0.3); // the window pops up

    ASSERT_TRUE(Tap("SoundToggle"));
    // Both switches start on. Turning sound off leaves the music, and turning music off as well
    // leaves nothing, so each press must change its own half of the state.
    EXPECT_EQ(AudioManager::Instance()->CurrentAudioState(), AudioManager::AudioState::MusicOnSfxOff);
    ASSERT_TRUE(Tap("MusicToggle"));
    EXPECT_EQ(AudioManager::Instance()->CurrentAudioState(), AudioManager::AudioState::NoAudio);

    ASSERT_TRUE(Tap("OptionsClose"));
    EXPECT_FALSE(options->ActiveSelf());
    ASSERT_TRUE(Tap("OptionsToggle"));
    TapAt({270, 40}); // on the veil, above the window
    EXPECT_FALSE(options->ActiveSelf());
}

// Turning off just one of the two switches also shows up a mix-up between them.
TEST_F(SceneFlowTest, TheSwitchesShowTheAudioStateWhenTheMenuComesBack) {
    RunUntilShown(GameState::MainMenu);
    Tap("OptionsToggle");
    StepSeconds(0.3);
    Tap("SoundToggle");
    Tap("OptionsClose");
    Tap("PlayButton");
    RunUntilShown(GameState::Map);
    Tap("MenuButton");
    RunUntilShown(GameState::MainMenu);
    Tap("OptionsToggle");
    // Looked up after the return, because the menu's scene was unloaded for the map and its old
    // toggles went with it.
    auto* sound = Find("SoundToggle")->GetComponent<engine::Toggle>();
    auto* music = Find("MusicToggle")->GetComponent<engine::Toggle>();
    EXPECT_FALSE(sound->IsOn());
    EXPECT_TRUE(music->IsOn());
}

TEST_F(SceneFlowTest, TheShopOpensFromTheMenuAndABuyEndsWithTheThankYou) {
    RunUntilShown(GameState::MainMenu);
    auto* shop = FakeShopManager::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->AnyDialogOpen());
    ASSERT_TRUE(Tap("ShopButton"));
    StepSeconds(1);
    EXPECT_TRUE(Find("ShopDialog")->ActiveSelf());
    EXPECT_EQ(Find("ShopBuy1")->Find("Content/Label")->GetComponent<engine::Text>()->GetText(), "$4.99");

    ASSERT_TRUE(Tap("ShopBuy1"));
    StepSeconds(1);
    // A buy swaps one dialog for another: the shop must be closed as well as the message open.
    EXPECT_FALSE(Find("ShopDialog")->ActiveSelf());
    EXPECT_TRUE(Find("MessagePopup")->ActiveSelf());
    EXPECT_EQ(Find("MessagePopup")->FindDeep("Title")->GetComponent<engine::Text>()->GetText(), "Thank you!");

    ASSERT_TRUE(Tap("MessageOk"));
    StepSeconds(1);
    EXPECT_FALSE(shop->AnyDialogOpen());
    // Reaching the map proves that no leftover backdrop takes the menu's presses.
    ASSERT_TRUE(Tap("PlayButton")) << "nothing of the shop is left in the way";
    RunUntilShown(GameState::Map);
}

TEST_F(SceneFlowTest, TheShopClosesByItsCloseButtonOrItsBackdropAndOpensAgain) {
    RunUntilShown(GameState::MainMenu);
    auto* shop = FakeShopManager::Instance();
    struct Way {
        const char* Name;
        std::function<void()> Close;
    };
    // Both ways run on the same menu, so the second round also shows that the shop opens again
    // after being closed.
    for (const Way& way : {Way{"close button", [&] { ASSERT_TRUE(Tap("ShopClose")); }},
                           Way{"backdrop", [&] { TapAt({270, 40}); }}}) {
        ASSERT_TRUE(Tap("ShopButton")) << way.Name;
        StepSeconds(1);
        ASSERT_TRUE(Find("ShopDialog")->ActiveSelf()) << way.Name;
        way.Close();
        StepSeconds(1);
        EXPECT_FALSE(shop->AnyDialogOpen()) << way.Name;
    }
    ASSERT_TRUE(Tap("PlayButton")) << "nothing of the shop is left in the way";
    RunUntilShown(GameState::Map);
}

TEST_F(SceneFlowTest, AChangeOfScreenClosesTheShop) {
    RunUntilShown(GameState::MainMenu);
    FakeShopManager::Instance()->ShowFakeShopPanel(true);
    StepSeconds(1);
    // Raised directly instead of by a button, so the change begins while the shop is still open.
    Events::Instance().Raise(std::make_shared<GoToMapEvent>());
    RunUntilShown(GameState::Map);
    EXPECT_FALSE(FakeShopManager::Instance()->AnyDialogOpen());
}

TEST_F(SceneFlowTest, BootIsQuiet) {
    // SetUp has already booted the game without a capture, so it is shut down and booted again
    // with the log being recorded.
    ShutDownGame();
    engine::LogCapture log;
    BootGame({.WithDisplay = false});
    RunUntilShown(GameState::MainMenu);
    for (auto& line : log.Lines())
        EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
    // Searched for apart from the loop, which looks at errors alone and would miss this line at a
    // lower level.
    EXPECT_FALSE(log.Contains("Could not find sound")) << "the sound manager is ready before the first sound";
}

} // namespace
} // namespace wildmend::testing
