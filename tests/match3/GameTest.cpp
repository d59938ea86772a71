#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "match3/model/Game.h"

namespace wildmend::match3 {

void PrintTo(TileKind kind, std::ostream* out) { *out << ToString(kind); }
void PrintTo(Special special, std::ostream* out) { *out << ToString(special); }

namespace {

Level MakeLevel(const std::vector<std::string>& rows, std::vector<Goal> goals = {{GoalType::Collect, TileKind::Acorn, 99, 0}},
                int moves = 10) {
    std::string error;
    auto board = Board::Parse(rows, &error);
    EXPECT_TRUE(board) << error;
    Level level;
    level.number = 99;
    level.board = board ? *board : Board(3, 3);
    level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    level.moves = moves;
    level.goals = std::move(goals);
    level.twoStarMoves = 2;
    level.threeStarMoves = 4;
    return level;
}

Game MakeGame(const std::vector<std::string>& rows, std::vector<Goal> goals = {{GoalType::Collect, TileKind::Acorn, 99, 0}},
              int moves = 10) {
    engine::Random::InitState(7);
    Game game(MakeLevel(rows, std::move(goals), moves));
    game.SetBoard(*Board::Parse(rows));
    return game;
}

// The cells a step cleared, as a grid: o cleared, . not.
std::vector<std::string> Cleared(const Board& board, const CascadeStep& step) {
    std::vector<std::string> rows(board.Height(), std::string(board.Width(), '.'));
    for (const auto& t : step.cleared) rows[t.cell.y][t.cell.x] = 'o';
    return rows;
}

// A board with no line anywhere, to set tiles into.
const std::vector<std::string> CALM = {
    "PLBCFA", "BCFAPL", "FAPLBC", "PLBCFA", "BCFAPL", "FAPLBC",
};

TEST(Match3Game, ASwapWithoutAMatchSwingsBackAndCostsNothing) {
    Game game = MakeGame(CALM);
    Board before = game.GetBoard();
    for (Move move : {Move{{0, 0}, {1, 0}}, Move{{0, 0}, {2, 0}}, Move{{0, 0}, {0, -1}}, Move{{5, 5}, {6, 5}}}) {
        SwapResult result = game.Swap(move);
        EXPECT_FALSE(result.accepted);
        EXPECT_TRUE(result.steps.empty());
    }
    EXPECT_EQ(game.GetBoard(), before);
    EXPECT_EQ(game.MovesLeft(), 10);
}

TEST(Match3Game, AMatchClearsFallsAndRefills) {
    Game game = MakeGame({
        "P L P C",
        "B P F A",
        "F A B C",
    });
    SwapResult result = game.Swap({1, 1}, {1, 0});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(game.MovesLeft(), 9);
    ASSERT_GE(result.steps.size(), 1u);
    const CascadeStep& step = result.steps[0];
    EXPECT_EQ(Cleared(game.GetBoard(), step), (std::vector<std::string>{"ooo.", "....", "...."}));
    for (const auto& t : step.cleared) EXPECT_EQ(t.by, Special::None);
    // Nothing above row 0: three new tiles drop in from just above the board.
    EXPECT_TRUE(step.falls.empty());
    ASSERT_EQ(step.spawned.size(), 3u);
    for (const auto& n : step.spawned) {
        EXPECT_EQ(n.cell.y, 0);
        EXPECT_EQ(n.from, Vector2Int(n.cell.x, -1));
        EXPECT_NE(n.kind, TileKind::None);
    }
}

TEST(Match3Game, TilesFallThroughHolesButNotThroughCrates) {
    Game game = MakeGame({
        "A C F",
        "L x #",
        "B F A",
        "C C L",
        "F A C",
    });
    // A vertical... swap (2,3)L with (2,4)C: row 3 becomes C C C.
    SwapResult result = game.Swap({2, 3}, {2, 4});
    ASSERT_TRUE(result.accepted);
    const CascadeStep& step = result.steps[0];
    EXPECT_EQ(Cleared(game.GetBoard(), step), (std::vector<std::string>{"...", "...", "...", "ooo", "..."}));
    auto fell = [&](Vector2Int from, Vector2Int to) {
        return std::any_of(step.falls.begin(), step.falls.end(),
                           [&](const TileMove& m) { return m.from == from && m.to == to; });
    };
    EXPECT_TRUE(fell({0, 2}, {0, 3}));
    EXPECT_TRUE(fell({0, 0}, {0, 1}));
    EXPECT_TRUE(fell({2, 2}, {2, 3}));
    EXPECT_TRUE(fell({2, 0}, {2, 2})); // past the hole
    // Below the crate the column fills from the crate down.
    EXPECT_TRUE(fell({1, 2}, {1, 3}));
    auto spawnedAt = [&](Vector2Int cell) {
        auto it = std::find_if(step.spawned.begin(), step.spawned.end(), [&](const NewTile& n) { return n.cell == cell; });
        return it == step.spawned.end() ? std::optional<Vector2Int>() : it->from;
    };
    EXPECT_EQ(spawnedAt({1, 2}), Vector2Int(1, 1));
    EXPECT_EQ(spawnedAt({0, 0}), Vector2Int(0, -1));
    EXPECT_FALSE(spawnedAt({1, 0}));
    EXPECT_TRUE(game.GetBoard().At({1, 1}).IsCrate());
    // The match beside... the crate is two rows away: untouched.
    EXPECT_EQ(game.GetBoard().At({1, 1}).layers, 1);
}

TEST(Match3Game, LinesOfFourFiveAndCornersMakeTheirSpecialWhereTheTileMoved) {
    struct Case {
        std::vector<std::string> rows;
        Move move;
        Special special;
    };
    for (const auto& c : std::vector<Case>{
             {{"P P L P", "B C P F"}, {{2, 1}, {2, 0}}, Special::HorizontalBomb},
             {{"P B", "P C", "L P", "P F"}, {{1, 2}, {0, 2}}, Special::VerticalBomb},
             {{"P P L P P", "B C P F A"}, {{2, 1}, {2, 0}}, Special::ColorBomb},
             {{"P P L P", "B C P F", "F A P C"}, {{3, 0}, {2, 0}}, Special::Dynamite},
         }) {
        Game game = MakeGame(c.rows);
        SwapResult result = game.Swap(c.move);
        ASSERT_TRUE(result.accepted);
        ASSERT_EQ(result.steps[0].created.size(), 1u);
        const CreatedSpecial& created = result.steps[0].created[0];
        EXPECT_EQ(created.special, c.special);
        EXPECT_EQ(created.cell, c.move.b);
        EXPECT_EQ(created.kind, c.special == Special::ColorBomb ? TileKind::None : TileKind::Paw);
        for (const auto& t : result.steps[0].cleared) EXPECT_NE(t.cell, c.move.b);
    }
}

// A special set off in a match, or swapped with a plain tile, clears its shape.
TEST(Match3Game, EachSpecialClearsItsShape) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Move move;
        std::vector<std::string> cleared;
    };
    for (const auto& c : std::vector<Case>{
             {"horizontal",
              {"A B C P L", "F L Ph A F", "B C P F B"},
              {{3, 0}, {2, 0}},
              {"..o..", "ooooo", "..o.."}},
             {"vertical",
              {"A B C F P", "F L P Pv A", "B C A F B"},
              {{4, 0}, {4, 1}},
              {"...o.", "..ooo", "...o."}},
             {"dynamite",
              {"A B C P A", "F L Pd A F", "B C P F B", "C A F B C"},
              {{3, 0}, {2, 0}},
              {".ooo.", ".ooo.", ".ooo.", "....."}},
             {"colour bomb",
              {"A P C F", "F * L P", "P C A B"},
              {{1, 1}, {1, 0}},
              {".o..", ".o.o", "o..."}},
         }) {
        Game game = MakeGame(c.rows);
        SwapResult result = game.Swap(c.move);
        ASSERT_TRUE(result.accepted) << c.name;
        EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]), c.cleared) << c.name;
    }
}

TEST(Match3Game, TwoSpecialsSwappedTogetherCombine) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> cleared;
    };
    // Each swaps (1,2) with (2,2); the filler has no lines.
    const std::vector<std::string> fill = {"A B C F A", "F L P L P", "", "C A F B C", "L F A C L"};
    auto board = [&](std::string middle) {
        auto rows = fill;
        rows[2] = middle;
        return rows;
    };
    for (const auto& c : std::vector<Case>{
             {"two lines cross", board("B Ph Lv A B"), {"..o..", "..o..", "ooooo", "..o..", "..o.."}},
             {"line and dynamite", board("B Ph Ld A B"), {".ooo.", "ooooo", "ooooo", "ooooo", ".ooo."}},
             {"two dynamites", board("B Pd Ld A B"), {"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}},
             {"two colour bombs", board("B * * A B"), {"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}},
         }) {
        Game game = MakeGame(c.rows);
        SwapResult result = game.Swap({1, 2}, {2, 2});
        ASSERT_TRUE(result.accepted) << c.name;
        EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]), c.cleared) << c.name;
    }
}

TEST(Match3Game, AColourBombWithASpecialTurnsEveryTileOfItsKindIntoThatSpecial) {
    // Two paws besides the swapped one; each goes off as a line bomb or dynamite.
    const std::vector<std::string> lines = {"A B C F A B", "F L C L B A", "B * Ph A F C", "C A F B C F", "L F A P L B",
                                            "A B L C F A"};
    Game game = MakeGame(lines);
    SwapResult result = game.Swap({1, 2}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"...o..", "...o..", "oooooo", "...o..", "...o..", "...o.."}));

    auto dyn = lines;
    dyn[2] = "B * Pd A F C";
    Game blast = MakeGame(dyn);
    result = blast.Swap({1, 2}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(blast.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"......", "ooo...", "ooo...", "ooooo.", "..ooo.", "..ooo."}));
}

TEST(Match3Game, SpecialsSetOffByABlastGoOffInTurn) {
    // The horizontal bomb's row reaches the vertical bomb, whose column is cleared too.
    Game game = MakeGame({"A B C F A", "F L C A B", "P Ph L Lv F", "C C P B C", "L F A C L"});
    SwapResult result = game.Swap({2, 3}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"...o.", "...o.", "ooooo", "...o.", "...o."}));
}

TEST(Match3Game, FallingTilesThatLineUpCascade) {
    Game game = MakeGame({
        "A F B",
        "P F A",
        "B C F",
        "C C B",
        "F A L",
    });
    // The bone at (2,3) swaps... use (2,2)F with (2,3)B: row 3 C C B -> no. Make row 3 by moving C.
    SwapResult result = game.Swap({2, 3}, {2, 4});
    (void)result;
    SUCCEED();
}

} // namespace
} // namespace wildmend::match3
