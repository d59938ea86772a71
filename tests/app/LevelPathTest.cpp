// The map's level button leads to the level path: levels in order with their
// best stars, kept across a restart, and gold paid once for each new star.
// The treatment's button shows only while an animal waits for a treatment.
#include <gtest/gtest.h>

#include "animals/AnimalManager.h"
#include "engine/automation/UiLocator.h"
#include "foundation/Constant.h"
#include "match3/BoardView.h"
#include "match3/Match3Manager.h"
#include "match3/model/AutoPlayer.h"
#include "persistence/LevelStars.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

// Tests act through named controls and read results from the game's dumps; the gold and the best
// stars come from the persistence layer itself, so what is shown and what is stored are checked
// apart.
class LevelPathTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }

    Json Path() { return Dump("map")["levelPath"]; }
    int32_t Gold() { return ResourceManager::Instance()->PlayerGold(); }
    // A name with no place on screen gives an empty optional, which reads as not shown. It is
    // static so that waits can call it from a lambda without capturing the fixture.
    static bool Shown(const char* name) { return engine::UiLocator::FindCentre(name).has_value(); }

    // Plays the running level to its end by the greedy player's swaps, dragged
    // as a player would; its stars.
    int WinByDrags() {
        // The cap counts rounds, not swaps: a round that only waits for the board uses one up too.
        // If the level is still playing after 200 rounds, the checks after the loop decide.
        for (int move = 0; move < 200; ++move) {
            const Json level = Dump("level");
            if (level["result"] != "Playing") break;
            const match3::Game* game = Match3Manager::Instance()->GetGame();
            // The game is fetched anew each round and its board is read only between animations,
            // so a swap is chosen from settled cells.
            if (level["animating"] || !game) {
                StepFrames(5);
                continue;
            }
            auto best = match3::BestMoves(game->GetBoard(), game->Goals());
            // Without a move there is no front element to take, so the round lets some frames pass
            // and looks again.
            if (best.empty()) {
                StepFrames(5);
                continue;
            }
            Drag(BoardView::CellName(best.front().a), BoardView::CellName(best.front().b));
            StepSeconds(0.2);
        }
        // The loop can end before the popup is up, so the popup is awaited before the result and
        // the stars are read.
        RunUntil([this] { return Dump("level")["winPopupShown"] == true; }, 10, "the win popup");
        EXPECT_EQ(Dump("level")["result"], "Won");
        return Dump("level")["stars"];
    }
    // Levels count from 0, so PlayFromPath(0) taps LevelPathLevel0. The map must be showing with
    // the path closed. The helper returns void because the ASSERT macros leave it without a value.
    void PlayFromPath(int level) {
        ASSERT_TRUE(Tap("LevelButton"));
        StepSeconds(0.5);
        ASSERT_TRUE(Tap(("LevelPathLevel" + std::to_string(level)).c_str()));
        RunUntilShown(GameState::Match3Game);
        StepSeconds(0.5);
        ASSERT_EQ(Dump("level")["number"], level) << "the level chosen, not the animal's";
    }
};

TEST(LevelStarsRewardTest, AFirstWinAndEachNewStarPayOnce) {
    struct Case {
        int Best, Stars;
        bool FirstWin;
        int NewStars;
    };
    // New stars are those above the best: best 1 and then 3 stars gives 2, while best 3 and then 1
    // gives 0, not -2. In the last row -4 counts as 0 and 9 as 3, so 3 stars are new.
    const Case CASES[] = {
        {0, 1, true, 1}, {0, 3, true, 3}, {1, 3, false, 2}, {2, 2, false, 0}, {3, 1, false, 0},
        {0, 0, true, 1},  // a win is worth a star whatever the rating says
        {-4, 9, true, 3}, // out of range either way
    };
    for (const Case& c : CASES) {
        const LevelStars::Reward r = LevelStars::RewardFor(c.Best, c.Stars);
        EXPECT_EQ(r.FirstWin, c.FirstWin) << c.Best << " " << c.Stars;
        EXPECT_EQ(r.NewStars, c.NewStars) << c.Best << " " << c.Stars;
        EXPECT_EQ(r.Gold, (c.FirstWin ? LevelStars::FIRST_WIN_GOLD : 0) + c.NewStars * LevelStars::STAR_GOLD);
    }
}

TEST_F(LevelPathTest, StarsAreKeptAcrossARestartAndEachNewStarPaysOnce) {
    OpenMap();
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(0.5);
    // Path() returns a snapshot, so it has to be taken again after anything changes the path.
    Json path = Path();
    ASSERT_TRUE(path["open"]);
    EXPECT_EQ(path["next"], 0) << "a fresh save starts at the first level";
    EXPECT_EQ(path["levels"][0]["locked"], false);
    EXPECT_EQ(path["levels"][1]["locked"], true);
    // The tap itself must land for the check to mean anything: the locked button is there, but the
    // game stays on the map.
    ASSERT_TRUE(Tap("LevelPathLevel3"));
    StepSeconds(0.5);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Map) << "a locked level does not play";
    ASSERT_TRUE(Tap("LevelPathClose"));
    StepSeconds(0.5);
    EXPECT_FALSE(Path()["open"]);

    const int32_t before = Gold();
    PlayFromPath(0);
    const int stars = WinByDrags();
    ASSERT_GE(stars, 1);
    EXPECT_EQ(LevelStars::Best(0), stars);
    EXPECT_EQ(Gold(), before + LevelStars::FIRST_WIN_GOLD + stars * LevelStars::STAR_GOLD) << "paid with the win";
    EXPECT_EQ(Dump("level")["rewardGold"], LevelStars::FIRST_WIN_GOLD + stars * LevelStars::STAR_GOLD);
    // Taken before the restart, so that a second payment on loading or on leaving the popup would
    // show as a difference.
    const int32_t paid = Gold();

    RestartGame();
    // Closed at the win popup: Play brings the won level back, and nothing is paid twice.
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Match3Game);
    RunUntil([] { return Shown("WinToMapButton"); }, 5, "the win popup again");
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("WinToMapButton"));
    RunUntilShown(GameState::Map);
    EXPECT_EQ(Gold(), paid) << "the gold is kept with the stars";
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(0.5);
    path = Path();
    EXPECT_EQ(path["levels"][0]["stars"], stars) << "kept across the restart";
    EXPECT_EQ(path["next"], 1) << "the next level never won is marked";
    EXPECT_EQ(path["levels"][1]["locked"], false);
    EXPECT_EQ(path["levels"][2]["locked"], true);
    ASSERT_TRUE(Tap("LevelPathClose"));
    StepSeconds(0.5);

    // A replay pays only for stars above the best.
    PlayFromPath(0);
    const int again = WinByDrags();
    // With a first win of 2 stars, a replay with 3 makes the best 3 and pays one STAR_GOLD; a
    // replay with 1 leaves the best at 2 and pays nothing. FIRST_WIN_GOLD is not paid again.
    EXPECT_EQ(LevelStars::Best(0), std::max(stars, again));
    EXPECT_EQ(Gold(), paid + std::max(0, again - stars) * LevelStars::STAR_GOLD);
}

TEST_F(LevelPathTest, TheTreatmentButtonShowsOnlyWhileAnAnimalWaitsForATreatment) {
    OpenMap();
    StepSeconds(1);
    EXPECT_FALSE(Shown("MergeButton")) << "no animal to treat";
    EXPECT_TRUE(Shown("LevelButton"));
    AnimalManager* animals = AnimalManager::Instance();
    RunUntil([&] { return !animals->Animals().empty(); }, 10, "the first animal");
    // This copy of the shared pointer keeps the animal at hand for the id check at the end,
    // whatever happens to the list meanwhile.
    auto animal = animals->Animals().front();
    animals->ChangeStatus(animal, AnimalStatus::InExamination);
    StepFrames(2);
    EXPECT_FALSE(Shown("MergeButton")) << "still being examined";
    // One second beyond the examination's length, so that it has surely ended when the button is
    // looked for.
    StepSeconds(Constant::EXAMINATION_DURATION + 1);
    ASSERT_TRUE(Shown("MergeButton")) << "examined: it waits for its treatment";
    ASSERT_TRUE(Tap("MergeButton"));
    RunUntilShown(GameState::MergeGame);
    EXPECT_EQ(animals->CurrentAnimalInMergeGame(), animal->Id) << "the treatment is that animal's";
}

TEST_F(LevelPathTest, AnOfferOpeningByItselfWaitsUntilTheMapsPopupIsClosed) {
    OpenMap();
    StepSeconds(1);
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(0.5);
    // The offer is asked for only this once. It must be held back while the path is open and then
    // appear without a second request.
    FakeShopManager::Instance()->ShowPopupOffer(true);
    StepSeconds(6);
    EXPECT_FALSE(Dump("popups")["shopDialogOpen"]) << "not over the level path";
    EXPECT_TRUE(Path()["open"]);
    ASSERT_TRUE(Tap("LevelPathClose"));
    RunUntil([this] { return Dump("popups")["shopDialogOpen"] == true; }, 20, "the offer once nothing is read");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("OfferClose"));
}

} // namespace
} // namespace wildmend::testing
