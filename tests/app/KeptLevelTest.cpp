// The level and the screen in play are kept: a kill mid-level brings the same
// board, moves, goals and armed booster back when the player presses Play; the
// level's own Leave button still ends it.
#include <gtest/gtest.h>

#include "engine/automation/UiLocator.h"
#include "engine/prefs/Prefs.h"
#include "match3/BoosterBar.h"
#include "match3/Match3Manager.h"
#include "persistence/BoosterStock.h"
#include "persistence/LevelInPlay.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

// Brings a level into a state that a new one could not have, ends the game in different ways, and
// compares dumps from before and after. PlayALittle sets that state up and Kept picks the fields
// that must survive. PressPlay doubles as the check of where Play leads, since it waits for the
// given screen. The last test needs no game and checks the stored record's text form alone.
class KeptLevelTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }

    void PressPlay(GameState state) {
        RunUntilShown(GameState::MainMenu);
        ASSERT_TRUE(Tap("PlayButton"));
        RunUntilShown(state);
    }
    // A level of the path, a move made and a booster armed.
    Json PlayALittle() {
        PressPlay(GameState::Map);
        EXPECT_TRUE(Tap("LevelButton"));
        StepSeconds(0.5);
        EXPECT_TRUE(Tap("LevelPathLevel0"));
        RunUntilShown(GameState::Match3Game);
        StepSeconds(0.5);
        Match3Manager* level = Match3Manager::Instance();
        auto move = level->GetGame()->Hint();
        EXPECT_TRUE(move);
        // Guarded because EXPECT does not stop the method, and ASSERT can't be used in one that
        // returns a value.
        if (move) level->Swap(move->a, move->b);
        RunUntil([this] { return Dump("level")["animating"] == false; }, 10, "the board settling");
        // One is put in stock first, so that the press arms the booster; the index 0 below matches
        // KINDS[0].
        BoosterStock::Add(BoosterStock::KINDS[0], 1);
        level->Boosters->OnBoosterPressed(0);
        StepFrames(2);
        return Dump("level");
    }
    // Only what the player would miss is compared; passing values such as "animating" are left
    // out.
    static Json Kept(const Json& level) {
        return {level["number"], level["rows"], level["movesLeft"], level["goals"], level["armedBooster"]};
    }
};

TEST_F(KeptLevelTest, ALevelKilledMidPlayComesBackAsItWasWhenPlayIsPressed) {
    const Json before = PlayALittle();
    // Without a spent move and an armed booster, a level started afresh could equal the kept one
    // and the comparison would prove nothing.
    ASSERT_LT(before["movesLeft"].get<int>(), Match3Manager::Instance()->GetGame()->GetLevel().moves);
    ASSERT_FALSE(before["armedBooster"].is_null());
    KillAndRestartGame();
    RunUntilShown(GameState::MainMenu);
    // Time in which the game could wrongly go on to the level by itself, without Play.
    StepSeconds(1);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::MainMenu) << "the title first";
    PressPlay(GameState::Match3Game);
    StepSeconds(0.5);
    EXPECT_EQ(Kept(Dump("level")), Kept(before));
    EXPECT_EQ(Dump("level")["result"], "Playing");

    // A closed window keeps it too.
    RestartGame();
    // The second return shows that the record is not used up by the first.
    PressPlay(GameState::Match3Game);
    StepSeconds(0.5);
    EXPECT_EQ(Kept(Dump("level")), Kept(before));
}

TEST_F(KeptLevelTest, LeavingByTheLevelsOwnButtonEndsItAndPlayGoesToTheMap) {
    PlayALittle();
    // Shows that the key was there during play, so that its absence after leaving means it was
    // removed.
    ASSERT_TRUE(engine::Prefs::Current()->HasKey(LevelInPlay::KEY));
    Match3Manager::Instance()->OnSettingsPressed();
    RunUntil([] { return engine::UiLocator::FindCentre("SettingsLeaveButton").has_value(); }, 5, "the settings");
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("SettingsLeaveButton"));
    RunUntilShown(GameState::Map);
    EXPECT_FALSE(engine::Prefs::Current()->HasKey(LevelInPlay::KEY));
    // Even after a kill, Play now leads to the map, so no trace of the level brings it back.
    KillAndRestartGame();
    PressPlay(GameState::Map);
}

// Each text breaks one rule, and the reason must name it. The good record at the end sets the
// optional fields too.
TEST(LevelInPlay, ABadRecordIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"{\"Animal\":", "not JSON"},
        {"{\"Level\":1,\"MovesLeft\":3,\"Board\":[],\"Goals\":[]}", "\"Animal\" is missing"},
        {"{\"Animal\":-1,\"Level\":1,\"MovesLeft\":3,\"Board\":[1],\"Goals\":[]}", "a board row is not a text"},
        {"{\"Animal\":-1,\"Level\":1,\"MovesLeft\":3,\"Board\":[],\"Goals\":[-2]}", "a goal's count"},
        {"{\"Animal\":-1,\"Level\":1,\"MovesLeft\":3,\"Board\":[],\"Goals\":[],\"Armed\":3}", "\"Armed\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelInPlay::FromJson(c.text, error)) << c.text;
        // Only a part is looked for, so the message may say more around it.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
    LevelInPlay kept;
    kept.Animal = 4;
    kept.Level = 4;
    kept.Board = {"P L", "B #"};
    kept.MovesLeft = 7;
    kept.Goals = {3, 0};
    kept.Continued = true;
    kept.Armed = "Dynamite";
    std::string error;
    auto back = LevelInPlay::FromJson(kept.ToJson(), error);
    ASSERT_TRUE(back) << error;
    // Comparing the written texts checks all the fields ToJson writes at once.
    EXPECT_EQ(back->ToJson(), kept.ToJson());
}

} // namespace
} // namespace wildmend::testing
