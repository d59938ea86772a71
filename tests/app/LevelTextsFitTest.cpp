// The level's texts that one play does not show all fit in each language with
// larger text: every level's tip, every booster's offer and armed line, and
// the win popup's longest lines for a level of the path. The tips' English in
// the table is the levels' own.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Text.h"
#include "match3/BoosterBar.h"
#include "match3/Match3Manager.h"
#include "match3/WinPopup.h"
#include "match3/model/Level.h"
#include "persistence/BoosterStock.h"
#include "support/TextFitFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

// Larger text is turned on in the options, as a player would.
using LevelTextsFitTest = TextFitFixture;

TEST_P(LevelTextsFitTest, TipsBoostersAndWinLinesFitInLargerText) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("LargerTextToggle"));
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(1);
    ASSERT_TRUE(Tap("LevelPathPlay"));
    RunUntilShown(GameState::Match3Game);
    StepSeconds(0.5);
    Match3Manager* level = Match3Manager::Instance();

    for (int n = 0; n < match3::LEVEL_COUNT; ++n) {
        const std::string& tip = match3::LoadLevel(n).tip;
        if (tip.empty()) continue;
        const std::string key = "level.tips.level" + std::to_string(n);
        // The table's English is what English players read: it must follow the level's own.
        const std::string* english = engine::Language::Current().English().Find(key);
        ASSERT_TRUE(english) << "level " << n << "'s tip has no key";
        EXPECT_EQ(*english, tip) << "level " << n << "'s tip changed without its table";
        level->TipText->SetText(engine::Tr(key));
        level->Tip->SetActive(true);
        StepFrames(1);
        Look("tip " + std::to_string(n));
    }
    level->Tip->SetActive(false);

    for (CommodityType kind : BoosterStock::KINDS) {
        const std::string name(ToString(kind));
        BoosterStock::Add(kind, -BoosterStock::Count(kind));
        level->Boosters->Refresh();
        ASSERT_TRUE(Tap("Booster" + name));
        StepSeconds(1);
        Look(name + " offer");
        ASSERT_TRUE(Tap("BoosterOfferClose"));
        StepSeconds(0.5);
        BoosterStock::Add(kind, 1);
        level->Boosters->Refresh();
        ASSERT_TRUE(Tap("Booster" + name));
        StepSeconds(0.5);
        Look(name + " armed");
        ASSERT_TRUE(Tap("Booster" + name));
        StepSeconds(0.5);
    }

    // The longest lines: two-digit levels, the count of stars in both its forms.
    const int last = match3::LEVEL_COUNT - 1;
    const std::string lines[] = {
        Match3Manager::WinText("", last, true, {.FirstWin = true, .NewStars = 1}, 1),
        Match3Manager::WinText("", last, true, {.FirstWin = true, .NewStars = 3}, 3),
        Match3Manager::WinText("", last, true, {.FirstWin = false, .NewStars = 2}, 3),
        Match3Manager::WinText("", last, true, {}, 1),
        Match3Manager::WinText("", last, true, {}, 2),
        Match3Manager::WinText("Raccoon", last, true, {}, 0),
        Match3Manager::WinText("Puppy", last, true, {}, 0),
    };
    level->WinTitle->SetText(engine::Tr("level.win.levelWon"));
    level->WinReward->SetActive(true);
    level->Win->Show();
    for (const std::string& line : lines) {
        level->WinMessage->SetText(line);
        StepSeconds(1);
        Look("win");
    }
    EXPECT_TRUE(NoFaults()) << Faults();
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelTextsFitTest,
                         ::testing::Combine(::testing::ValuesIn(engine::Language::Available()), ::testing::Values(true)),
                         LanguageAndSizeName);

} // namespace
} // namespace wildmend::testing
