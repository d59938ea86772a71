/*
 * The records behind the merge board are checked as plain values, with no engine or scene: how
 * cells and the game state are stored, read back and reset, how reward times and counters become
 * text, and in which order the board's cells are numbered. GameState is written to JSON and parsed
 * by FromJson, which returns nothing and fills in a reason when the text doesn't fit. Much of the
 * testing is therefore at the edges, such as wrong types, numbers out of range and impossible
 * dates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "merge/CounterText.h"
#include "merge/GameController.h"
#include "merge/records/GameState.h"

namespace wildmend {
namespace {

// The saved open field runs opposite to the bool: an open brick is stored as 0 and a closed one as
// 1. An empty cell is -1 in all three fields.
TEST(BrickStateTest, CellsAreSavedAsLevelOpenAndType) {
    BrickState empty(-1);
    EXPECT_EQ(std::tuple(empty.level, empty.open, empty.type), std::tuple(-1, -1, -1));
    BrickState open(3, true, 0);
    EXPECT_EQ(std::tuple(open.level, open.open, open.type), std::tuple(3, 0, 0));
    BrickState box(2, false, 1);
    EXPECT_EQ(std::tuple(box.level, box.open, box.type), std::tuple(2, 1, 1));
}

TEST(GameStateTest, ScoreRaisesTheTopScoreOnlyUpwardsAndTellsOnceEitherWay) {
    GameState state;
    state.topScore = 50;
    int told = 0;
    state.StateUpdate.AddListener([&] { ++told; });
    state.SetScore(20);
    EXPECT_EQ(state.TopScore(), 50);
    EXPECT_EQ(told, 1);
    state.SetScore(70);
    // 70 passes the old top of 50, so score and top score both change, yet listeners hear of it
    // once.
    EXPECT_EQ(state.TopScore(), 70);
    EXPECT_EQ(told, 2);
}

TEST(GameStateTest, ResetKeepsTopScoreThresholdRewardTimeAndThePriceCount) {
    GameState state;
    state.score = 9;
    state.topScore = 40;
    state.bricks = {BrickState(1, true, 0)};
    state.presetPrices = {100, 120, 0};
    state.maxOpenLevel = 4;
    state.expirience = 3;
    state.expirienceLevel = 2;
    state.levelMaxExpirience = 74;
    state.prevLevelStats = 46;
    state.SetRewardTimer(1798761600.0);
    int resets = 0;
    // PresetsReset is static and outlives this test, while the listener holds a reference to the
    // local counter, so it is removed right after the reset.
    int id = GameState::PresetsReset().AddListener([&] { ++resets; });
    state.ResetState();
    GameState::PresetsReset().RemoveListener(id);
    EXPECT_EQ(resets, 1) << "the preset prices are reset with it";
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.topScore, 40);
    EXPECT_EQ(state.bricksCount, 16);
    EXPECT_TRUE(state.bricks.empty());
    // The prices go to 0 but the list keeps its three entries. The experience threshold stays at
    // 74 too, although experience and its level return to 0.
    EXPECT_THAT(state.presetPrices, ::testing::ElementsAre(0, 0, 0));
    EXPECT_EQ(state.maxOpenLevel, 0);
    EXPECT_EQ(std::tuple(state.expirience, state.expirienceLevel, state.prevLevelStats), std::tuple(0, 0, 0));
    EXPECT_EQ(state.levelMaxExpirience, 74);
    EXPECT_EQ(state.rewardDateTime, "01/01/2027 00:00:00");
}

TEST(GameStateTest, JsonIsLowerCamelCaseInFieldOrderAndReadsBack) {
    GameState state;
    state.score = 12;
    state.topScore = 30;
    state.bricksCount = 25;
    state.bricks = {BrickState(-1), BrickState(3, true, 0), BrickState(2, false, 1)};
    // The second price doesn't fit in 32 bits, so it shows that prices keep 64 bits through the
    // text and back.
    state.presetPrices = {100, 5000000000};
    state.maxOpenLevel = 3;
    state.expirience = 7;
    state.expirienceLevel = 1;
    state.levelMaxExpirience = 46;
    state.prevLevelStats = 29;
    // 13 hours and 61 seconds after midnight reads 13:01:01.
    state.SetRewardTimer(1798761600.0 + 3600 * 13 + 61);
    const std::string text = state.ToJson();
    EXPECT_EQ(text,
              "{\"score\":12,\"topScore\":30,\"bricksCount\":25,\"bricks\":[{\"level\":-1,\"open\":-1,\"type\":-1},"
              "{\"level\":3,\"open\":0,\"type\":0},{\"level\":2,\"open\":1,\"type\":1}],\"presetPrices\":[100,"
              "5000000000],\"maxOpenLevel\":3,\"expirience\":7,\"expirienceLevel\":1,\"levelMaxExpirience\":46,"
              "\"prevLevelStats\":29,\"rewardDateTime\":\"01/01/2027 13:01:01\"}");
    std::string error;
    auto back = GameState::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToJson(), text);
    EXPECT_EQ(back->prevLevelStats, 29);
    // A state whose reward time was never set writes null for it.
    EXPECT_EQ(GameState().ToJson().find("\"rewardDateTime\":null") != std::string::npos, true);
}

TEST(GameStateTest, TextOfTheWrongShapeIsRefusedWithAReason) {
    // Besides wrong shapes, the list has numbers that are valid JSON but don't fit their field:
    // 1.5 isn't whole, 1e400 is beyond a double, 3000000000 beyond 32 bits, and
    // 18446744073709551615 beyond a signed 64-bit price.
    for (const char* text : {"", "{", "[]", "42", "{\"score\":\"ten\"}", "{\"score\":1.5}", "{\"score\":1e400}",
                             "{\"topScore\":3000000000}", "{\"bricks\":{}}", "{\"bricks\":[1]}",
                             "{\"bricks\":[{\"level\":\"a\"}]}", "{\"presetPrices\":[\"x\"]}",
                             "{\"presetPrices\":[18446744073709551615]}", "{\"rewardDateTime\":5}"}) {
        std::string error;
        EXPECT_FALSE(GameState::FromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_TRUE(GameState::FromJson("{}", error)) << "missing fields keep their defaults";
}

// The game adds to these and doubles a threshold: a stored one near the 32-bit
// limit is refused like any field out of range, and a billion either way is kept.
TEST(GameStateTest, StoredPointsNearTheLimitAreRefused) {
    for (const char* key : {"score", "topScore", "expirience", "expirienceLevel", "levelMaxExpirience", "prevLevelStats"}) {
        // 1000000001 is the first value past the limit. The error has to name the field, so that a
        // refused save can be traced.
        for (int64_t value : {int64_t{2147483647}, int64_t{-2147483647}, int64_t{1000000001}}) {
            std::string error;
            const std::string text = "{\"" + std::string(key) + "\":" + std::to_string(value) + "}";
            EXPECT_FALSE(GameState::FromJson(text, error)) << text;
            EXPECT_NE(error.find(key), std::string::npos) << text << ": " << error;
        }
        std::string error;
        // A billion is the largest value accepted: doubled, it is 2000000000, still below
        // 2147483647.
        EXPECT_TRUE(GameState::FromJson("{\"" + std::string(key) + "\":1000000000}", error)) << key << ": " << error;
    }
}

TEST(GameStateTest, RewardTimeReadsBackToTheSecondAndFallsBackToNow) {
    GameState state;
    // The first and last second of a day, a leap day and the zero moment. Text holds whole
    // seconds, so the added 0.7 is lost on the way back.
    for (double moment : {1798761600.0, 1798761600.0 + 86399, 951782400.0 /* 29 Feb 2000 */, 0.0}) {
        state.SetRewardTimer(moment + 0.7);
        EXPECT_DOUBLE_EQ(state.GetRewardTime(), moment) << *state.rewardDateTime;
    }
    // Month 13 and 30 February have the right form but name no real day, so the parser must check
    // the calendar and not just the pattern.
    for (const char* bad : {"", "13/01/2027 00:00:00", "02/30/2027 00:00:00", "01/01/2027", "soon"}) {
        EXPECT_FALSE(GameState::ParseDateTime(bad)) << bad;
    }
    EXPECT_EQ(GameState::FormatDateTime(-62135596800.0), "01/01/0001 00:00:00");
}

TEST(GameStateTest, FieldAndPricesAreHandedOutAsCopies) {
    GameState state;
    state.SetField({BrickState(1, true, 0)});
    state.SetPresetsPrices({100});
    auto field = state.GetField();
    auto prices = state.GetPresetsPrices();
    // Writes to the returned vectors must not reach the state, which still holds level 1 and price
    // 100.
    field[0].level = 9;
    prices[0] = 1;
    EXPECT_EQ(state.bricks[0].level, 1);
    EXPECT_EQ(state.presetPrices[0], 100);
}

TEST(CellOrderTest, TheBoardGrowsFromTheCentreOutwards) {
    // A board of a given size uses the cells numbered up to that size. They are gathered row by
    // row, so the expected lists are in that order and not in the order of the numbers.
    auto cellsWithin = [](int count) {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < GameController::ROWS; ++r)
            for (int c = 0; c < GameController::COLUMNS; ++c)
                if (GameController::fieldIndexes[r][c] <= count) cells.push_back({r, c});
        return cells;
    };
    using ::testing::ElementsAre;
    // Nine cells are the middle 3 by 3 block, rows and columns 1 to 3.
    EXPECT_THAT(cellsWithin(9), ElementsAre(std::pair{1, 1}, std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 1},
                                            std::pair{2, 2}, std::pair{2, 3}, std::pair{3, 1}, std::pair{3, 2},
                                            std::pair{3, 3}));
    EXPECT_EQ(cellsWithin(15).size(), 15u);
    for (auto [r, c] : cellsWithin(15)) EXPECT_TRUE(r >= 1 && r <= 3) << "15 adds the outer columns of rows 1 to 3";
    EXPECT_EQ(cellsWithin(25).size(), 25u);
    // There are 26 slots so that 1..25 index directly, and the count skips slot 0. A number used
    // twice would leave another slot unset and bring the count below 25.
    std::vector<bool> seen(26);
    for (auto& row : GameController::fieldIndexes)
        for (int index : row) seen[index] = true;
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 25) << "every number 1..25 once";
}

TEST(CounterTextTest, ShortFormatAtEachBoundary) {
    struct Case {
        int64_t Value;
        const char* Text;
    };
    // One decimal is kept and the rest cut, so 1999 is 1,9k and a value just below a unit never
    // rounds up into the next. Below 1000 the number stays whole, and so does -5000. Case matters
    // in the last two units: q stands for 10^15 and Q for 10^18.
    for (Case c : {Case{0, "0"}, {999, "999"}, {-5000, "-5000"}, {1000, "1,0k"}, {1999, "1,9k"}, {12345, "12,3k"},
                   {999999, "999,9k"}, {1000000, "1,0m"}, {123456789, "123,4m"}, {2147483647, "2,1b"},
                   {999999999999, "999,9b"}, {1000000000000, "1,0t"}, {1000000000000000, "1,0q"},
                   {INT64_MAX, "9,2Q"}}) {
        EXPECT_EQ(CounterText::UpdateText(c.Value), c.Text) << c.Value;
    }
}

} // namespace
} // namespace wildmend
