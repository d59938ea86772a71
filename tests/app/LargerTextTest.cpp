// In every language, with larger text on (and off), every text on every
// screen fits: none is cut, runs out of its panel or lies over another. The switch is turned on in
// the options, then the title, the shop, the level's and the merge puzzle's
// settings, stores and lost ends, the shop's thanks, and the whole first rescue (map, level,
// rescue centre, merge puzzle and their popups, played by the automatic
// player) are looked at as they come.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "animals/AnimalManager.h"
#include "app/autoplay/AutoPlayDriver.h"
#include "engine/core/Accessibility.h"
#include "engine/prefs/Prefs.h"
#include "flow/AccessibilityToggles.h"
#include "flow/GuiManager.h"
#include "match3/BoosterBar.h"
#include "match3/LosePopup.h"
#include "match3/Match3Manager.h"
#include "merge/PopupMergeGameLose.h"
#include "persistence/BoosterStock.h"
#include "persistence/ResourceManager.h"
#include "support/GameFixture.h"
#include "support/TextFitFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

class LargerTextTest : public TextFitFixture {
protected:
    // Opens a popup by its buttons, looks at it and closes it again.
    void Visit(const std::string& where, std::initializer_list<const char*> open, const char* close) {
        for (const char* button : open) {
            ASSERT_TRUE(Tap(button)) << button;
            StepSeconds(1);
        }
        Look(where);
        ASSERT_TRUE(Tap(close)) << close;
        StepSeconds(1);
    }
    static std::string Screen() {
        switch (GameManager::Instance()->CurrentGameState()) {
        case GameState::MainMenu: return "title";
        case GameState::Map: return "map";
        case GameState::Match3Game: return "level";
        case GameState::RescueClinic: return "rescue centre";
        case GameState::MergeGame: return "merge";
        default: return "changing";
        }
    }
};

TEST_P(LargerTextTest, EveryTextOnEveryScreenFitsItsPlace) {
    const bool larger = Larger();
    RunUntilShown(GameState::MainMenu);
    // Counters as wide as they get in a while of play: four digits of gold, three of supplies.
    ResourceManager* resources = ResourceManager::Instance();
    resources->AddPlayerGold(9500 - resources->PlayerGold());
    resources->AddPlayerWater(900);
    resources->AddPlayerFood(900);
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);
    if (larger) {
        ASSERT_TRUE(Tap("LargerTextToggle"));
    }
    EXPECT_EQ(GetEngine().GetAccessibility().TextScale, larger ? engine::Accessibility::LARGER_TEXT_SCALE : 1.0f);
    EXPECT_EQ(engine::Prefs::Current()->GetInt(AccessibilityToggles::LARGER_TEXT_KEY), larger ? 1 : 0);
    StepFrames(1);
    Look("options");
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);
    Look("title");
    ASSERT_TRUE(Tap("ShopButton"));
    StepSeconds(1);
    Look("shop");
    ASSERT_TRUE(Tap("ShopBuy0"));
    StepSeconds(1);
    Look("shop message");
    ASSERT_TRUE(Tap("MessageOk"));
    StepSeconds(1);
    Tap("ShopClose"); // when the thanks left the shop open
    StepSeconds(1);

    // What the first rescue does not show: the screens' settings, stores and
    // the level's end when lost, opened by hand on the way.
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(1);
    Look("level path");
    ASSERT_TRUE(Tap("LevelPathPlay"));
    RunUntilShown(GameState::Match3Game);
    Visit("level settings", {"SettingsButton"}, "SettingsClose");
    Visit("level coin shop", {"CoinsButton"}, "CoinShopClose");
    // The question before a booster is bought, and the line while one is armed.
    BoosterStock::Add(CommodityType::Dynamite, -BoosterStock::Count(CommodityType::Dynamite));
    Match3Manager::Instance()->Boosters->Refresh();
    Visit("level booster offer", {"BoosterDynamite"}, "BoosterOfferClose");
    BoosterStock::Add(CommodityType::ColorBomb, 1);
    Match3Manager::Instance()->Boosters->Refresh();
    ASSERT_TRUE(Tap("BoosterColorBomb"));
    StepSeconds(1);
    Look("level booster armed");
    ASSERT_TRUE(Tap("BoosterColorBomb"));
    StepSeconds(0.5);
    Match3Manager::Instance()->Lose->Show();
    StepSeconds(1);
    Look("level lost");
    Match3Manager::Instance()->Lose->Hide();
    StepSeconds(1);
    ASSERT_TRUE(Tap("SettingsButton"));
    StepSeconds(1);
    ASSERT_TRUE(Tap("SettingsLeaveButton"));
    RunUntilShown(GameState::Map);
    // No animal waits for a treatment here: the puzzle for none.
    GuiManager::Instance()->OnGoToMergeGameEvent(0);
    RunUntilShown(GameState::MergeGame);
    StepSeconds(1.5);
    Look("merge goals");
    ASSERT_TRUE(Tap("GoalsPopupStart"));
    StepSeconds(0.5);
    Visit("merge store", {"StoreButton"}, "StoreClose");
    Visit("merge settings", {"SettingsButton"}, "SettingsClose");
    Visit("merge leave", {"SettingsButton", "SettingsExitButton"}, "ExitStayButton");
    ASSERT_TRUE(Tap("ThemeButton"));
    StepSeconds(1);
    Look("merge, dark");
    ASSERT_TRUE(Tap("ThemeButton"));
    auto* lost = GetEngine().FindObjectOfType<PopupMergeGameLose>(true);
    ASSERT_NE(lost, nullptr);
    lost->Show();
    StepSeconds(1);
    Look("merge lost");
    lost->GetSceneObject().SetActive(false);
    ASSERT_TRUE(Tap("BackToRescueCentreButton"));
    RunUntilShown(GameState::RescueClinic);
    ASSERT_TRUE(Tap("MapButton"));
    RunUntilShown(GameState::Map);

    GetEngine().AddSystem<AutoPlayDriver>(GetEngine(), 5);
    auto first = [] {
        if (!AnimalManager::Exists()) return std::shared_ptr<AnimalData>();
        auto& animals = AnimalManager::Instance()->Animals();
        return animals.empty() ? nullptr : animals.front();
    };
    double looked = 0;
    RunUntil(
        [&] {
            if ((looked += FRAME) >= 0.25) {
                looked = 0;
                Look(Screen());
            }
            return first() && first()->Status == AnimalStatus::Completed;
        },
        600, "the first rescue");
    // The offer the demo shop shows after a rescue.
    for (int i = 0; i < 16; ++i) {
        StepSeconds(0.25);
        Look(Screen());
    }
    EXPECT_TRUE(NoFaults()) << Faults();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndTextSizes, LargerTextTest, ShippedLanguagesAndSizes(), LanguageAndSizeName);

} // namespace
} // namespace wildmend::testing
