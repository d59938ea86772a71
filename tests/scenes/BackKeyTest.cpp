// The back key (Escape, the phone's back key) through the headless display:
// the open popup closes first, then the screen goes back one, and only the
// title screen with nothing open leaves the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/automation/UiLocator.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

// The tests send real key events through SDL's queue and then look at three things: which screen
// the game is on, which named elements can be found, and whether the engine was asked to quit.
// Frames are not drawn, but the display has to exist because the key comes in through it.
class BackKeyTest : public GameFixture {
protected:
    // The keys come through the display; its frames need not be drawn.
    void SetUp() override { BootGame({.DrawFrames = false}); }

    // Only the key-down is sent, and one frame is stepped so that the engine takes it from the
    // queue. What it sets off, such as a closing popup or a change of screen, needs further steps
    // by the caller.
    void PressBack() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
        StepFrames(1);
    }
    // An element counts as shown when the locator finds a centre for it, the same kind of lookup
    // the rescue centre tests use to aim their drags.
    static bool Shown(const char* name) { return engine::UiLocator::FindCentre(name).has_value(); }
};

// One long walk goes from the title through the map, the match-3 game, the centre and the merge
// game and back, opening popups on the way and closing them with back.
TEST_F(BackKeyTest, ClosesThePopupOnTopThenGoesBackAScreenAndQuitsOnlyFromTheTitle) {
    RunUntilShown(GameState::MainMenu);
    // A tap (or back, when tap is null) and what is on screen once it has settled.
    struct Step {
        // Null stands for the back key; any other value is the name of the element to tap.
        const char* Tap;
        GameState Then;
        const char* Shown = nullptr;
        const char* Gone = nullptr;
        // Seconds before the press, for a popup that comes by itself.
        float Wait = 0;
    };
    // The order matters, because each row starts from the screen the row before it left. For
    // example, back with the shop open must stay on the map and show MenuButton again with
    // ShopDialog gone; a press that also left the map would fail on the state.
    const Step BACK_TO_TITLE_PATH[] = {
        {"OptionsToggle", GameState::MainMenu, "OptionsWindow"},
        {nullptr, GameState::MainMenu, "PlayButton", "OptionsWindow"},
        {"ShopButton", GameState::MainMenu, "ShopDialog"},
        {nullptr, GameState::MainMenu, "PlayButton", "ShopDialog"},
        {"PlayButton", GameState::Map},
        {"SettingsToggle", GameState::Map, "MusicToggle"},
        {nullptr, GameState::Map, "MenuButton", "MusicToggle"},
        {"CoinButton", GameState::Map, "CoinShopWindow"},
        {nullptr, GameState::Map, "MenuButton", "CoinShopWindow"},
        {"ShopButton", GameState::Map, "ShopDialog"},
        {nullptr, GameState::Map, "MenuButton", "ShopDialog"},
        {"LevelButton", GameState::Map, "LevelPathWindow"},
        {nullptr, GameState::Map, "MenuButton", "LevelPathWindow"},
        {"LevelButton", GameState::Map, "LevelPathWindow"},
        {"LevelPathPlay", GameState::Match3Game},
        {"SettingsButton", GameState::Match3Game, "SettingsWindow"},
        {nullptr, GameState::Match3Game, "BoosterBar", "SettingsWindow"},
        {"CoinsButton", GameState::Match3Game, "CoinShopWindow"},
        {nullptr, GameState::Match3Game, "BoosterBar", "CoinShopWindow"},
        {nullptr, GameState::Map, "MenuButton"},
        {"RescueCentreButton", GameState::RescueClinic},
        {"CoinsButton", GameState::RescueClinic, "CoinShopWindow"},
        {nullptr, GameState::RescueClinic, "MapButton", "CoinShopWindow"},
        {"ShopButton", GameState::RescueClinic, "ShopDialog"},
        {nullptr, GameState::RescueClinic, "MapButton", "ShopDialog"},
        {"TreatmentButton", GameState::MergeGame},
        {nullptr, GameState::MergeGame, "SettingsButton", "GoalsWindow", 1.0f},
        {"SettingsButton", GameState::MergeGame, "SettingsWindow"},
        {nullptr, GameState::MergeGame, "StoreButton", "SettingsWindow"},
        {"StoreButton", GameState::MergeGame, "StoreWindow"},
        {nullptr, GameState::MergeGame, "ThemeButton", "StoreWindow"},
        {"SettingsButton", GameState::MergeGame, "SettingsExitButton"},
        {"SettingsExitButton", GameState::MergeGame, "ExitWindow"},
        {nullptr, GameState::MergeGame, "StoreButton", "ExitWindow"},
        {nullptr, GameState::RescueClinic, "MapButton"},
        {nullptr, GameState::Map, "MenuButton"},
        {nullptr, GameState::MainMenu, "PlayButton"},
    };
    for (const Step& step : BACK_TO_TITLE_PATH) {
        const std::string what = step.Tap ? std::string("tap ") + step.Tap : "back";
        // Only the row for GoalsWindow waits: that popup opens by itself after the merge game
        // appears, and an earlier press would leave the screen instead of closing it.
        if (step.Wait > 0) StepSeconds(step.Wait);
        if (step.Tap) {
            ASSERT_TRUE(Tap(step.Tap)) << what;
        } else {
            PressBack();
        }
        // Popups open and close, screens change, before the next press.
        StepSeconds(0.5);
        // A popup row names the screen it is already on, so this returns with the state unchanged;
        // for a change of screen it runs until the new one is up.
        RunUntilShown(step.Then);
        if (step.Shown) {
            EXPECT_TRUE(Shown(step.Shown)) << what << ": " << step.Shown;
        }
        // Gone is checked apart from Shown, since the screen behind a popup can be found whether
        // or not the popup has closed.
        if (step.Gone) {
            EXPECT_FALSE(Shown(step.Gone)) << what << ": " << step.Gone;
        }
        // This stops the walk at the first early request to quit, as the rows after it would mean
        // nothing.
        ASSERT_FALSE(GetEngine().QuitRequested()) << what;
    }
    PressBack();
    EXPECT_TRUE(GetEngine().QuitRequested()) << "back on the bare title screen leaves the game";
}

TEST_F(BackKeyTest, APressWhileTheScreenChangesIsTakenByTheCover) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    // Five frames put the press in the middle of the change from title to map, which the cover
    // must absorb.
    StepFrames(5);
    PressBack();
    RunUntilShown(GameState::Map);
    // The extra second gives a wrongly accepted press time to start a change back to the title
    // before the state is read.
    StepSeconds(1);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Map);
    EXPECT_FALSE(GameManager::Instance()->IsChangingState()) << "no second change was asked for";
    EXPECT_FALSE(GetEngine().QuitRequested());
}

TEST_F(BackKeyTest, TheMapsRescuePopupClosesBeforeTheMapIsLeft) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    RunUntil([] { return Shown("AnimalMarker0"); }, 10, "the first marker");
    ASSERT_TRUE(Tap("AnimalMarker0"));
    StepSeconds(0.5);
    // The vehicle drives there; the marker is tapped again once it has arrived.
    RunUntil(
        [this] {
            // The condition also acts: it taps the marker on each check until the popup is there.
            // Looking for the popup first keeps it from tapping the marker once more after the
            // popup has opened. A tap that fails is ignored, and the 90 s limit covers the drive.
            if (Shown("RescueWindow")) return true;
            Tap("AnimalMarker0");
            return false;
        },
        90, "the rescue popup");
    StepSeconds(0.5);
    PressBack();
    StepSeconds(0.8);
    EXPECT_FALSE(Shown("RescueWindow"));
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Map);
    // With the popup closed, the same key now leaves the map, so the first press was used up by
    // the popup alone.
    PressBack();
    RunUntilShown(GameState::MainMenu);
}

} // namespace
} // namespace wildmend::testing
