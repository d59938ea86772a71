/*
 * Loads the shipped match-3 levels, plays them with two kinds of automatic player, and feeds the
 * parser good and bad level texts. ParseLevel turns JSON into a level or gives a reason for
 * refusing it; LoadLevel builds on that and falls back to another level, or to a built-in one,
 * when the wanted one cannot be read. Because of that fallback a broken level still yields
 * something playable, so the tests also look at the level's number and the captured log. Random
 * numbers are shared state: tests that build a Game or draw levels themselves seed them first, so
 * that a failure repeats.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match3/model/AutoPlayer.h"
#include "match3/model/Game.h"
#include "support/ContentProbe.h"

namespace wildmend::match3 {
namespace {

// What every shipped level must keep: it reads, its goals can be reached on
// its board, and a fresh play starts with a move and no ready-made match.
TEST(Match3Levels, EveryShippedLevelReadsAndStartsPlayable) {
    // Kept open over the whole loop: an error about a level file at any point in it fails the
    // check at the end.
    engine::LogCapture log;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        Level level = LoadLevel(n);
        EXPECT_EQ(level.number, n);
        EXPECT_GE(level.goals.size(), 1u);
        EXPECT_LE(level.goals.size(), static_cast<size_t>(MAX_GOALS));
        EXPECT_LE(level.twoStarMoves, level.threeStarMoves);
        // Seeded before the game is built, since the board is filled while it is constructed. The
        // level number is part of the seed, so a failing level fails again in the same way.
        engine::Random::InitState(100 + n);
        Game game(level);
        EXPECT_FALSE(HasMatch(game.GetBoard())) << n;
        EXPECT_TRUE(game.Hint()) << n;
        EXPECT_EQ(game.MovesLeft(), level.moves);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Levels/")) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
}

// The levels climb: the greedy player wins every level more often than not,
// and both players win less from one third of the levels to the next. The
// first level is won by nearly any play.
TEST(Match3Levels, TheShippedLevelsClimbAndEachIsWonMostly) {
    constexpr int PLAYS = 40;
    std::vector<double> greedy(LEVEL_COUNT), random(LEVEL_COUNT);
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        Level level = LoadLevel(n);
        int g = 0, r = 0;
        for (int i = 0; i < PLAYS; ++i) {
            // Each win adds 1. Both players get the same seeds, 7000 to 7039, on every level, so
            // the rates are the same from run to run and a change in them comes from the levels or
            // the rules.
            g += PlayLevel(level, 7000 + i, PlayStyle::Greedy).result == GameResult::Won;
            r += PlayLevel(level, 7000 + i, PlayStyle::Random).result == GameResult::Won;
        }
        greedy[n] = double(g) / PLAYS;
        random[n] = double(r) / PLAYS;
        // More than half of 40 plays means at least 21 wins.
        EXPECT_GT(greedy[n], 0.5) << "level " << n;
    }
    auto third = [](const std::vector<double>& rates, int part) {
        // Multiplying before dividing keeps the parts joined: one part ends where the next begins,
        // so no level is lost or counted twice. For 31 levels the parts would be 0 to 9, 10 to 19
        // and 20 to 30.
        int from = part * LEVEL_COUNT / 3, to = (part + 1) * LEVEL_COUNT / 3;
        double sum = 0;
        for (int n = from; n < to; ++n) sum += rates[n];
        return sum / (to - from);
    };
    for (int part = 0; part < 2; ++part) {
        // The average win rate must drop by more than 5 points for the greedy player and 10 for
        // the random one. Comparing thirds lets a single level be easier than the one before it.
        EXPECT_GT(third(greedy, part), third(greedy, part + 1) + 0.05) << part;
        EXPECT_GT(third(random, part), third(random, part + 1) + 0.1) << part;
    }
    // At least 38 of the 40 random plays.
    EXPECT_GE(random[0], 0.95);
}

// The first five levels teach one thing each: the swap, a special, crates,
// ice and two specials swapped together; each says so in its tip.
TEST(Match3Levels, TheFirstLevelsBringInOneThingEach) {
    // Takes the test for a cell as an argument, so crates and ice are counted by the same walk
    // over the board.
    auto count = [](const Level& level, auto is) {
        int n = 0;
        for (int y = 0; y < level.board.Height(); ++y)
            for (int x = 0; x < level.board.Width(); ++x) n += is(level.board.At({x, y}));
        return n;
    };
    auto crate = [](const Cell& c) { return c.IsCrate(); };
    auto ice = [](const Cell& c) { return c.blocker == Blocker::Ice; };
    struct Case {
        int number;
        bool crates, ice;
        const char* tipWord;
    };
    // Crates and ice are checked both ways: a level that teaches one of them must hold it, and the
    // others must be free of it. The tip is searched with its capitals as written.
    for (Case c : {Case{0, false, false, "Swap"}, Case{1, false, false, "line bomb"}, Case{2, true, false, "Crates"},
                   Case{3, false, true, "Ice"}, Case{4, false, false, "specials"}}) {
        Level level = LoadLevel(c.number);
        EXPECT_EQ(count(level, crate) > 0, c.crates) << c.number;
        EXPECT_EQ(count(level, ice) > 0, c.ice) << c.number;
        EXPECT_NE(level.tip.find(c.tipWord), std::string::npos) << c.number << ": " << level.tip;
    }
}

// The base for the refusal cases below, which change one field of it at a time. Its board has one
// crate, one ice cell and one gap, so the goals can ask for no more than one of each blocker, and
// its 12 moves bound the star limits.
const char* GOOD = R"({"moves": 12, "kinds": ["Paw", "Leaf", "Bone"], "board": ["x...", "....", "i..#"],
    "goals": [{"type": "Collect", "kind": "Leaf", "count": 5}, {"type": "Crate"}, {"type": "Ice", "count": 1}],
    "stars": {"two": 3, "three": 6}, "tip": "Swap!"})";

TEST(Match3Levels, AGoodFileReadsWithDefaultsForWhatItLeavesOut) {
    std::string error;
    auto level = ParseLevel(nlohmann::ordered_json::parse(GOOD), error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->moves, 12);
    EXPECT_EQ(level->kinds.size(), 3u);
    EXPECT_EQ(level->board.Width(), 4);
    EXPECT_TRUE(level->board.At({0, 0}).IsCrate());
    ASSERT_EQ(level->goals.size(), 3u);
    EXPECT_EQ(level->goals[0], (Goal{GoalType::Collect, TileKind::Leaf, 5, 0}));
    EXPECT_EQ(level->goals[1].target, 1); // every crate on the board
    EXPECT_EQ(level->threeStarMoves, 6);
    EXPECT_EQ(level->tip, "Swap!");

    level = ParseLevel(nlohmann::ordered_json::parse(R"({"moves": 30, "goals": [{"type": "Collect", "kind": "Fish", "count": 9}]})"), error);
    ASSERT_TRUE(level) << error;
    // This second text leaves out the board, kinds, stars and tip. What comes back is a board of
    // the largest width, six kinds, and star limits that are still in order.
    EXPECT_EQ(level->board.Width(), Board::MAX_SIDE);
    EXPECT_EQ(level->kinds.size(), 6u);
    EXPECT_LE(level->twoStarMoves, level->threeStarMoves);
}

TEST(Match3Levels, ABadFieldIsRefusedWithItsReason) {
    auto good = nlohmann::ordered_json::parse(GOOD);
    struct Case {
        const char* name;
        std::string field;
        const char* value;      // nullptr: the field removed
        const char* reason = ""; // a part of the error, where the field alone does not say
    };
    // A case may break the level through a field it does not name as faulty: a board without
    // blockers is fine by itself but makes the crate goal impossible. Other cases sit just past a
    // limit, such as 13 moves for three stars where the level has 12, or 2 crates where the board
    // has 1.
    std::vector<Case> cases = {
        {"no moves", "moves", nullptr},
        {"no moves left to play", "moves", "0"},
        {"too many moves", "moves", "100"},
        {"kinds not a list", "kinds", "\"Paw\""},
        {"an unknown kind", "kinds", R"(["Paw", "Leaf", "Owl"])"},
        {"a kind twice", "kinds", R"(["Paw", "Leaf", "Paw"])"},
        {"two kinds", "kinds", R"(["Paw", "Leaf"])"},
        {"a kind not a text", "kinds", R"(["Paw", "Leaf", 3])"},
        {"the board not a list", "board", "\"....\""},
        {"an unknown cell", "board", R"(["x...", "..?.", "i..#"])"},
        {"rows of two lengths", "board", R"(["x...", "...", "i..#"])"},
        {"a row not a text", "board", R"(["x...", 4, "i..#"])"},
        {"ten rows", "board", R"([".", ".", ".", ".", ".", ".", ".", ".", ".", "."])"},
        {"too few cells", "board", R"(["x..#", "###.", "i..#"])", "nine cells"},
        {"no room for a move", "board", R"([".#.#.#.", "#.#.#.#", ".#.#.#x"])", "no move"},
        {"no goals", "goals", nullptr},
        {"an empty goal list", "goals", "[]"},
        {"four goals", "goals", R"([{"type": "Crate"}, {"type": "Crate"}, {"type": "Crate"}, {"type": "Crate"}])"},
        {"a goal of no type", "goals", R"([{"kind": "Paw", "count": 3}])"},
        {"an unknown goal", "goals", R"([{"type": "Score", "count": 3}])"},
        {"a kind that never drops", "goals", R"([{"type": "Collect", "kind": "Fish", "count": 3}])", "level's kinds"},
        {"a collect goal of nothing", "goals", R"([{"type": "Collect", "kind": "Paw", "count": 0}])"},
        {"a collect goal without a count", "goals", R"([{"type": "Collect", "kind": "Paw"}])"},
        {"more crates than the board has", "goals", R"([{"type": "Crate", "count": 2}])"},
        {"a goal of a blocker the board lacks", "board", R"(["....", "....", "...."])", "Crate on the board"},
        {"stars not an object", "stars", "[3, 6]"},
        {"three stars for fewer moves than two", "stars", R"({"two": 6, "three": 3})"},
        {"stars past the moves", "stars", R"({"two": 3, "three": 13})"},
        {"a tip not a text", "tip", "7"},
    };
    // The cases keep bare pointers into these texts, so the list must stay alive and unchanged
    // until the loop below has finished.
    const auto hostile = wildmend::test::HostileValues();
    for (const auto& value : hostile) cases.push_back({value.Name, "moves", value.Text.c_str()});
    engine::LogCapture log;
    for (const auto& c : cases) {
        // Works on a fresh copy, so one case's damage does not reach the next and a refusal
        // belongs to the one field changed here.
        auto json = good;
        if (c.value) json[c.field] = nlohmann::ordered_json::parse(c.value);
        else json.erase(c.field);
        std::string error;
        EXPECT_FALSE(ParseLevel(json, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // An empty reason is found at position 0 of any text, so cases without one pass here and
        // rest on the two checks above.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // Valid JSON whose top level is a list has no fields to look up, and must be refused without
    // an exception.
    std::string error;
    EXPECT_FALSE(ParseLevel(nlohmann::ordered_json::parse("[1, 2]"), error));
}

TEST(Match3Levels, AMissingOrBrokenLevelLogsAndPlaysAnotherThatReads) {
    wildmend::test::TempContentRoot root;
    // Level 5 is the one that reads. Level 3 is cut off in mid-text, 4 is valid JSON with a wrong
    // type, 7 has no file, and -1 and 31 have none either; all five requests must end at level 5.
    root.Write("levels/Levels/5", GOOD);
    root.Write("levels/Levels/3", "{\"moves\": ");
    root.Write("levels/Levels/4", R"({"moves": "many"})");
    engine::LogCapture log;
    for (int n : {3, 4, 7, -1, 31}) {
        log.Clear();
        Level level = LoadLevel(n);
        // The level carries the number of what is really played, not of what was asked for.
        EXPECT_EQ(level.number, 5) << n;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Levels/" + std::to_string(n) + ": ")) << n;
        EXPECT_TRUE(log.Contains("playing Levels/5 instead")) << n;
    }
    log.Clear();
    // Asked for directly, the good level loads with no error, so the messages above came from the
    // failed requests and not from loading 5.
    EXPECT_EQ(LoadLevel(5).number, 5);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Levels/"));

    for (const auto& unreadable : wildmend::test::UnreadableContent()) {
        // Overwriting level 5 takes away the last readable one, as 3 and 4 are still broken, so
        // the search for another level has to come up empty.
        root.Write("levels/Levels/5", unreadable.Text);
        log.Clear();
        // Nothing reads: a plain level of its own, still playable.
        Level level = LoadLevel(5);
        EXPECT_TRUE(log.Contains("built-in level")) << unreadable.Name;
        engine::Random::InitState(1);
        Game game(level);
        EXPECT_TRUE(game.Hint()) << unreadable.Name;
    }
}

TEST(Match3Levels, AnAnimalsIdPicksItsLevelElseARandomOneBelowThirty) {
    // Ids 0 to 30 stand for themselves, both ends included. The random draw below stops at 29, so
    // level 30 is reached by its own id and not by chance.
    for (int id : {0, 17, 30}) EXPECT_EQ(LevelNumberForAnimal(id), id);
    engine::Random::InitState(5);
    std::vector<bool> seen(LEVEL_COUNT, false);
    for (int i = 0; i < 2000; ++i)
        for (int id : {-1, 31, 1000}) {
            int n = LevelNumberForAnimal(id);
            // These two must stop the test at once: n is used as an index just below, and a value
            // out of range would write outside the vector.
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 29);
            seen[n] = true;
        }
    // 6000 draws over thirty levels come to about 200 each, so a level left unseen means the draw
    // cannot reach it, not bad luck.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 30);
}

} // namespace
} // namespace wildmend::match3
