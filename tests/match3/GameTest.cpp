/*
 * Plays the match-three model on small boards drawn as text and compares what each play reports
 * with a drawing of the expected result. MakeLevel parses the rows into a Level, and MakeGame or
 * PawGame turns that into a Game with a fixed seed. A test then calls Swap, UseBooster, Reshuffle
 * or Continue and reads the returned steps, the board and the counters. Randomness comes from one
 * shared generator, so the seed has to be set before a Game is built. Cells are {x, y} with y
 * growing downwards, and new tiles may match by chance, so exact checks mostly stay on the first
 * step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "match3/model/AutoPlayer.h"
#include "match3/model/Game.h"

namespace wildmend::match3 {

// gtest finds these printers by argument-dependent lookup, which does not look into the unnamed
// namespace below. Moved there, they would no longer be picked up and a failed comparison would
// lose its readable names.
void PrintTo(TileKind kind, std::ostream* out) { *out << ToString(kind); }
void PrintTo(Special special, std::ostream* out) { *out << ToString(special); }

namespace {

// Wraps drawn rows in a Level that plays with all the tile kinds. A letter is a tile, and a second
// letter adds to it: Ph, Pv and Pd are a horizontal bomb, a vertical bomb and dynamite of kind P.
// The star is a colour bomb, x a crate and # a hole. The default goal of 99 acorns is far more
// than these small plays collect, so a test about something else does not end in a win.
Level MakeLevel(const std::vector<std::string>& rows, std::vector<Goal> goals = {{GoalType::Collect, TileKind::Acorn, 99, 0}},
                int moves = 10) {
    std::string error;
    auto board = Board::Parse(rows, &error);
    // The helper returns a value, so it cannot use ASSERT, which returns from a void function. The
    // expectation records the parse error and the code carries on.
    EXPECT_TRUE(board) << error;
    Level level;
    level.number = 99;
    // With an unreadable drawing the optional is empty, so a plain 3 by 3 board stands in rather
    // than dereferencing it.
    level.board = board ? *board : Board(3, 3);
    level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    level.moves = moves;
    level.goals = std::move(goals);
    // A win with two moves left reaches two stars and one with four left reaches three. PawGame
    // overrides both numbers.
    level.twoStarMoves = 2;
    level.threeStarMoves = 4;
    return level;
}

// Builds a repeatable game that stands exactly on the drawn rows.
Game MakeGame(const std::vector<std::string>& rows, std::vector<Goal> goals = {{GoalType::Collect, TileKind::Acorn, 99, 0}},
              int moves = 10) {
    // Seeding comes before the constructor because building a Game can already draw random
    // numbers, for instance to shuffle a board that has no move.
    engine::Random::InitState(7);
    Game game(MakeLevel(rows, std::move(goals), moves));
    // The drawing is set again after construction. CALM has no valid swap, so the constructor
    // shuffles it, and without this line the tests on CALM would start from an unknown layout.
    game.SetBoard(*Board::Parse(rows));
    return game;
}

// The cells a step cleared, as a grid: o cleared, . not.
std::vector<std::string> Cleared(const Board& board, const CascadeStep& step) {
    // Only the size of the board is used, so it does not matter that callers pass the board as it
    // stands after the whole swap. Rows come first in the grid, hence the y index before x.
    std::vector<std::string> rows(board.Height(), std::string(board.Width(), '.'));
    for (const auto& t : step.cleared) rows[t.cell.y][t.cell.x] = 'o';
    return rows;
}

// A board with no line and no swap that makes one.
const std::vector<std::string> CALM = {
    "PLBCFA", "BCFAPL", "FAPLBC", "PLBCFA", "BCFAPL", "FAPLBC",
};

// The four moves are refused for different reasons: neighbours that make no line, cells two apart,
// a target above the board, and a target right of the last column, since x ends at 5 on this
// six-wide board.
TEST(Match3Game, ASwapWithoutAMatchSwingsBackAndCostsNothing) {
    Game game = MakeGame(CALM);
    Board before = game.GetBoard();
    for (Move move : {Move{{0, 0}, {1, 0}}, Move{{0, 0}, {2, 0}}, Move{{0, 0}, {0, -1}}, Move{{5, 5}, {6, 5}}}) {
        SwapResult result = game.Swap(move);
        EXPECT_FALSE(result.accepted);
        EXPECT_TRUE(result.steps.empty());
    }
    // Comparing the whole board shows that a refused swap leaves no tile exchanged and triggers no
    // refill.
    EXPECT_EQ(game.GetBoard(), before);
    EXPECT_EQ(game.MovesLeft(), 10);
}

TEST(Match3Game, AMatchClearsFallsAndRefills) {
    Game game = MakeGame({
        "P L P C",
        "B P F A",
        "F A B C",
    });
    // The paw at (1,1) trades places with the leaf above it, so row 0 turns from P L P C into P P
    // P C and its first three cells clear.
    SwapResult result = game.Swap({1, 1}, {1, 0});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(game.MovesLeft(), 9);
    // At least one step, not exactly one: the three random refills may happen to line up and add a
    // cascade.
    ASSERT_GE(result.steps.size(), 1u);
    const CascadeStep& step = result.steps[0];
    EXPECT_EQ(Cleared(game.GetBoard(), step), (std::vector<std::string>{"ooo.", "....", "...."}));
    // None as the cause marks a tile cleared by the match itself and not by a bomb or booster.
    for (const auto& t : step.cleared) EXPECT_EQ(t.by, Special::None);
    // Nothing above row 0: three new tiles drop in from just above the board.
    EXPECT_TRUE(step.falls.empty());
    ASSERT_EQ(step.spawned.size(), 3u);
    for (const auto& n : step.spawned) {
        EXPECT_EQ(n.cell.y, 0);
        // The start cell is one above the target, so row -1 is a position outside the board that
        // must not be used to index it.
        EXPECT_EQ(n.from, Vector2Int(n.cell.x, -1));
        EXPECT_NE(n.kind, TileKind::None);
    }
}

// Clears row 3 beneath three different columns: a plain one, one with a crate at (1,1) and one
// with a hole at (2,1). Column 0 shifts down by one, column 2 passes its hole, and the crate cuts
// column 1 in two.
TEST(Match3Game, TilesFallThroughHolesButNotThroughCrates) {
    Game game = MakeGame({
        "A C F",
        "L x #",
        "B F A",
        "C C L",
        "F A C",
    });
    // The carrot below moves up: row 3 becomes three carrots.
    SwapResult result = game.Swap({2, 3}, {2, 4});
    ASSERT_TRUE(result.accepted);
    const CascadeStep& step = result.steps[0];
    EXPECT_EQ(Cleared(game.GetBoard(), step), (std::vector<std::string>{"...", "...", "...", "ooo", "..."}));
    // Looks for a fall anywhere in the list, so the test does not depend on the order in which
    // columns are processed.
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
    // Gives the start of the new tile that lands in a cell, or an empty optional if none does. An
    // empty optional equals no position, so a missing tile fails the comparisons below.
    auto spawnedAt = [&](Vector2Int cell) {
        auto it = std::find_if(step.spawned.begin(), step.spawned.end(), [&](const NewTile& n) { return n.cell == cell; });
        return it == step.spawned.end() ? std::optional<Vector2Int>() : it->from;
    };
    // The tile from (1,2) dropped to (1,3), and its replacement starts one cell higher, which is
    // the crate's own cell. For column 0 the same rule gives (0,-1).
    EXPECT_EQ(spawnedAt({1, 2}), Vector2Int(1, 1));
    EXPECT_EQ(spawnedAt({0, 0}), Vector2Int(0, -1));
    // The carrot at (1,0) rests on the crate and never left, so its cell needs no new tile.
    EXPECT_FALSE(spawnedAt({1, 0}));
    // The crate is two rows above the match: untouched.
    EXPECT_TRUE(step.blockers.empty());
}

// Four in a row give a horizontal bomb, four in a column a vertical one, and five a colour bomb.
// In the last case the paw moved from (3,0) to (2,0) ends a row of three and tops a column of
// three, and that corner gives dynamite.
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
        // One special for the whole match, even where two lines share the corner tile.
        ASSERT_EQ(result.steps[0].created.size(), 1u);
        const CreatedSpecial& created = result.steps[0].created[0];
        EXPECT_EQ(created.special, c.special);
        // In each case the paw travels from a to b, so b is the cell where the special has to
        // appear.
        EXPECT_EQ(created.cell, c.move.b);
        // A colour bomb belongs to no kind, while the other specials keep the kind of the tiles
        // they were made from.
        EXPECT_EQ(created.kind, c.special == Special::ColorBomb ? TileKind::None : TileKind::Paw);
        // The cell that receives the special is left out of the cleared list, so a line of four
        // reports three cleared tiles.
        for (const auto& t : result.steps[0].cleared) EXPECT_NE(t.cell, c.move.b);
    }
}

// A special set off in a match, or swapped with a plain tile, clears its shape.
TEST(Match3Game, EachSpecialClearsItsShape) {
    // In the first three cases the swap completes a line through the special. For the horizontal
    // one, the paw moved to (2,0) makes column 2 read P, Ph, P: the match clears that column and
    // the bomb adds all of row 1.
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
        // The colour bomb needs no line. It moves to (1,0) and the paw to (1,1), then the bomb
        // goes together with the paws at (1,1), (3,1) and (0,2).
        SwapResult result = game.Swap(c.move);
        ASSERT_TRUE(result.accepted) << c.name;
        EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]), c.cleared) << c.name;
    }
}

// Two specials swapped together go off without a line and whatever their kinds, as the paw and
// leaf pairs show. The combined shape is centred on (2,2), the second cell of the move.
TEST(Match3Game, TwoSpecialsSwappedTogetherCombine) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> cleared;
    };
    // Each swaps (1,2) with (2,2); the filler has no lines.
    const std::vector<std::string> fill = {"A B C F A", "F L P L P", "", "C A F B C", "L F A C L"};
    // Copies the filler and replaces its empty middle row, so the cases differ in nothing but the
    // two specials.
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
        // A line with dynamite clears three rows and three columns: rows 1 to 3 in full, plus
        // columns 1 to 3 in the top and bottom rows. Two dynamites must reach at least two cells
        // from the centre to empty this board.
        EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]), c.cleared) << c.name;
    }
}

TEST(Match3Game, AColourBombWithASpecialTurnsEveryTileOfItsKindIntoThatSpecial) {
    // Two paws besides the swapped one; each goes off as a line bomb or dynamite.
    const std::vector<std::string> lines = {"A B C F A B", "F L C L B A", "B * Ph A F C", "C A F B C F", "L F A P L B",
                                            "A B L C F A"};
    Game game = MakeGame(lines);
    // The swap carries the horizontal bomb to (1,2), where it clears row 2. The paw at (3,4)
    // becomes a line bomb too and clears column 3, so its line need not run the same way as the
    // swapped one.
    SwapResult result = game.Swap({1, 2}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"...o..", "...o..", "oooooo", "...o..", "...o..", "...o.."}));

    auto dyn = lines;
    dyn[2] = "B * Pd A F C";
    Game blast = MakeGame(dyn);
    // The dynamite now at (1,2) clears columns 0 to 2 of rows 1 to 3, and the paw at (3,4) clears
    // columns 2 to 4 of rows 3 to 5. Cell (2,3) lies in both blasts.
    result = blast.Swap({1, 2}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(blast.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"......", "ooo...", "ooo...", "ooooo.", "..ooo.", "..ooo."}));
}

TEST(Match3Game, SpecialsSetOffByABlastGoOffInTurn) {
    // The horizontal bomb's row reaches the vertical bomb, whose column is cleared too.
    Game game = MakeGame({"A B C F A", "F L C A B", "P Ph L Lv F", "C C P B C", "L F A C L"});
    // The paw from (2,3) makes row 2 read P Ph P Lv F. The match covers x 0 to 2 and the bomb at
    // (1,2) extends it over the row.
    SwapResult result = game.Swap({2, 3}, {2, 2});
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]),
              (std::vector<std::string>{"...o.", "...o.", "ooooo", "...o.", "...o."}));
}

TEST(Match3Game, FallingTilesThatLineUpCascade) {
    Game game = MakeGame({"A C F", "P L B", "P B C", "L P F", "A C B", "A F C"});
    // Column 0 becomes A P P P A A from the top. Clearing the paws lets the top acorn drop three
    // cells onto the other two, which makes the second step certain whatever tiles are drawn.
    SwapResult result = game.Swap({1, 3}, {0, 3});
    ASSERT_TRUE(result.accepted);
    ASSERT_GE(result.steps.size(), 2u);
    const auto& first = result.steps[0];
    EXPECT_EQ(Cleared(game.GetBoard(), first), (std::vector<std::string>{"...", "o..", "o..", "o..", "...", "..."}));
    // A fall is reported once with its start and its end, not once for each cell passed.
    ASSERT_EQ(first.falls.size(), 1u);
    EXPECT_EQ(first.falls[0].from, Vector2Int(0, 0));
    EXPECT_EQ(first.falls[0].to, Vector2Int(0, 3));
    // The acorn that fell meets the two below it.
    auto second = Cleared(game.GetBoard(), result.steps[1]);
    // Only the three acorns are checked, since new tiles may match in the same step and clear
    // further cells.
    EXPECT_EQ(second[3][0], 'o');
    EXPECT_EQ(second[4][0], 'o');
    EXPECT_EQ(second[5][0], 'o');
    EXPECT_EQ(game.MovesLeft(), 9); // a cascade is one move
}

// The board of three paws used below; refills draw no paw, so counts stay exact.
const std::vector<std::string> THREE_PAWS = {"P L P C", "B P F A", "F A B C"};
// Lifts the paw at (1,1) into the gap of row 0, giving P P P C: three paws cleared by one move.
const Move PAW_SWAP{{1, 1}, {1, 0}};

// Starts a game whose board holds exactly three paws and whose goals, moves and star limits the
// test chooses.
Game PawGame(std::vector<Goal> goals, int moves, int two = 2, int three = 4) {
    engine::Random::InitState(7);
    Level level = MakeLevel(THREE_PAWS, std::move(goals), moves);
    // Paw is missing from the kinds, so no cascade can add to a paw goal. The change must come
    // before the Game is built from the level.
    level.kinds = {TileKind::Leaf, TileKind::Bone, TileKind::Carrot, TileKind::Fish, TileKind::Acorn};
    level.twoStarMoves = two;
    level.threeStarMoves = three;
    Game game(level);
    game.SetBoard(*Board::Parse(THREE_PAWS));
    return game;
}

TEST(Match3Game, GoalsCountDownAndTheLastOneWinsWithStarsByMovesLeft) {
    Game game = PawGame({{GoalType::Collect, TileKind::Paw, 3, 0}, {GoalType::Collect, TileKind::Leaf, 1, 0}}, 10);
    SwapResult result = game.Swap(PAW_SWAP);
    ASSERT_TRUE(result.accepted);
    const auto& changes = result.steps[0].goals;
    // The leaf goal is absent because the first step clears no leaf: a step lists the goals it
    // changed, each by its index.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].goal, 0);
    EXPECT_EQ(changes[0].remaining, 0);
    EXPECT_TRUE(game.Goals()[0].Met());
    // A met goal counts no further.
    EXPECT_EQ(game.Goals()[0].count, 3);

    struct Case {
        int moves, two, three, stars;
    };
    // The swap costs one move, so ten leave nine. Nine meets a three-star limit of 4; with limits
    // 5 and 10 it earns two stars, and with 10 and 10 just one. The last case wins on its final
    // move, with zero left against limits of zero, so a win is decided before running out counts
    // as a loss.
    for (const auto& c : std::vector<Case>{{10, 2, 4, 3}, {10, 5, 10, 2}, {10, 10, 10, 1}, {1, 0, 0, 3}}) {
        Game play = PawGame({{GoalType::Collect, TileKind::Paw, 3, 0}}, c.moves, c.two, c.three);
        SwapResult won = play.Swap(PAW_SWAP);
        EXPECT_EQ(won.result, GameResult::Won);
        EXPECT_EQ(play.Stars(), c.stars) << c.moves << " " << c.two << " " << c.three;
        // Nothing more is played once won.
        EXPECT_FALSE(play.Swap({0, 2}, {1, 2}).accepted);
        EXPECT_FALSE(play.UseBooster(Special::Dynamite, {1, 1}).accepted);
        EXPECT_FALSE(play.Continue());
    }
}

// The goal asks for four paws while the board holds three, so the single move cannot meet it and
// the level is lost.
TEST(Match3Game, RunningOutOfMovesLosesAndAContinueGivesFiveMoreForOneStar) {
    Game game = PawGame({{GoalType::Collect, TileKind::Paw, 4, 0}}, 1);
    EXPECT_EQ(game.Stars(), 0);
    SwapResult result = game.Swap(PAW_SWAP);
    EXPECT_EQ(result.result, GameResult::Lost);
    EXPECT_EQ(game.Result(), GameResult::Lost);
    EXPECT_EQ(game.Stars(), 0);
    EXPECT_FALSE(game.Swap(PAW_SWAP).accepted);
    EXPECT_FALSE(game.UseBooster(Special::HorizontalBomb, {0, 0}).accepted);

    // Continue works on the lost game once. The second call is refused and adds no moves, as the
    // count below shows.
    ASSERT_TRUE(game.Continue());
    EXPECT_FALSE(game.Continue());
    EXPECT_EQ(game.MovesLeft(), CONTINUE_MOVES);
    EXPECT_EQ(game.Result(), GameResult::Playing);
    // The paws were cleared by the first swap, so the drawing is put back. The goal keeps its
    // count of three, and the next match supplies the fourth paw.
    game.SetBoard(*Board::Parse(THREE_PAWS));
    EXPECT_EQ(game.Swap(PAW_SWAP).result, GameResult::Won);
    // Four moves are left, which would otherwise earn three stars under PawGame's default limit of
    // 4. Having continued holds the result at one.
    EXPECT_EQ(game.Stars(), 1);
}

// Boosters need no line. Dynamite at the corner is cut off by the edges and clears four cells, and
// a colour bomb on the paw at (0,0) takes the six paws of CALM, one in each row.
TEST(Match3Game, BoostersClearTheirShapeAtACellForNoMove) {
    struct Case {
        Special booster;
        Vector2Int cell;
        std::vector<std::string> cleared;
    };
    for (const auto& c : std::vector<Case>{
             {Special::HorizontalBomb, {2, 3}, {"......", "......", "......", "oooooo", "......", "......"}},
             {Special::VerticalBomb, {2, 3}, {"..o...", "..o...", "..o...", "..o...", "..o...", "..o..."}},
             {Special::Dynamite, {0, 0}, {"oo....", "oo....", "......", "......", "......", "......"}},
             {Special::ColorBomb, {0, 0}, {"o.....", "....o.", "..o...", "o.....", "....o.", "..o..."}},
         }) {
        Game game = MakeGame(CALM);
        SwapResult result = game.UseBooster(c.booster, c.cell);
        ASSERT_TRUE(result.accepted) << ToString(c.booster);
        EXPECT_EQ(Cleared(game.GetBoard(), result.steps[0]), c.cleared) << ToString(c.booster);
        // The booster is recorded as the cause, unlike the None of a plain match.
        for (const auto& t : result.steps[0].cleared) EXPECT_EQ(t.by, c.booster);
        EXPECT_EQ(game.MovesLeft(), 10);
    }
    Game game = MakeGame({"P L x", "B # F", "F A B"});
    EXPECT_FALSE(game.UseBooster(Special::ColorBomb, {2, 0}).accepted); // a crate has no kind
    EXPECT_FALSE(game.UseBooster(Special::Dynamite, {1, 1}).accepted);  // a hole
    EXPECT_FALSE(game.UseBooster(Special::Dynamite, {3, 0}).accepted);
    EXPECT_FALSE(game.UseBooster(Special::None, {0, 0}).accepted);
    // A blast on a crate breaks it; the crate does not take the blast's goal of tiles.
    SwapResult hit = game.UseBooster(Special::HorizontalBomb, {0, 0});
    // Row 0 reads P L x, so the blast reaches the crate at its end. Its single layer goes, leaving
    // zero.
    ASSERT_EQ(hit.steps[0].blockers.size(), 1u);
    EXPECT_EQ(hit.steps[0].blockers[0].layersLeft, 0);
}

// Row 0 clears above two crates and off two iced cells, one single and one double of each. A hit
// takes one layer, so the doubles stay with one left.
TEST(Match3Game, CratesBreakBesideAMatchAndIceUnderIt) {
    Game game = PawGame({{GoalType::Crate, TileKind::None, 2, 0}, {GoalType::Ice, TileKind::None, 2, 0}}, 10);
    game.SetBoard(*Board::Parse({"Pi L PI C", "X P x A", "F A B C"}));
    SwapResult result = game.Swap(PAW_SWAP);
    ASSERT_TRUE(result.accepted);
    const auto& step = result.steps[0];
    // Returns -1 for a cell that was not hit, which keeps it apart from 0, a blocker that is gone.
    auto layersAt = [&](Vector2Int cell) {
        for (const auto& hit : step.blockers)
            if (hit.cell == cell) return hit.layersLeft;
        return -1;
    };
    EXPECT_EQ(step.blockers.size(), 4u);
    EXPECT_EQ(layersAt({0, 1}), 1); // a double crate
    EXPECT_EQ(layersAt({2, 1}), 0);
    EXPECT_EQ(layersAt({0, 0}), 0); // ice under the cleared paws
    EXPECT_EQ(layersAt({2, 0}), 1);
    ASSERT_EQ(step.goals.size(), 2u);
    // Goals count blockers that are finished, not layers: four layers went in this step, but just
    // one crate and one ice, so each goal of two has one to go.
    EXPECT_EQ(step.goals[0].remaining, 1);
    EXPECT_EQ(step.goals[1].remaining, 1);
}

TEST(Match3Game, ACrateBesideSeveralClearedTilesTakesOneHitAStep) {
    Game game = PawGame({{GoalType::Crate, TileKind::None, 1, 0}}, 10);
    // An L of paws around a double crate: beside two cleared tiles, hit once.
    game.SetBoard(*Board::Parse({"P L C", "P X F", "A P P", "P B C"}));
    // The paw from (0,3) becomes the corner of column 0 and row 2. The crate at (1,1) touches the
    // cleared cells (0,1) and (1,2), yet loses one layer of its two.
    SwapResult result = game.Swap({0, 3}, {0, 2});
    ASSERT_TRUE(result.accepted);
    ASSERT_EQ(result.steps[0].blockers.size(), 1u);
    EXPECT_EQ(result.steps[0].blockers[0].cell, Vector2Int(1, 1));
    EXPECT_EQ(result.steps[0].blockers[0].layersLeft, 1);
}

TEST(Match3Game, AReshuffleLeavesAMoveAndNoMatchWithTheSameTiles) {
    ASSERT_FALSE(FindValidSwap(*Board::Parse(CALM)));
    Game game = MakeGame(CALM);
    Shuffle shuffle = game.Reshuffle();
    EXPECT_FALSE(shuffle.moves.empty());
    // Nothing recoloured means the reshuffle solved the board by moving tiles alone, and the count
    // of six for each kind below confirms it.
    EXPECT_TRUE(shuffle.recoloured.empty());
    EXPECT_TRUE(FindValidSwap(game.GetBoard()));
    EXPECT_FALSE(HasMatch(game.GetBoard()));
    for (TileKind kind : TILE_KINDS) EXPECT_EQ(game.GetBoard().Count(kind), 6);
    // Each move takes a tile from where it was to where it is.
    Board before = *Board::Parse(CALM);
    // Checks the reported moves against the boards before and after, since an animation that
    // follows them must end on the real layout.
    for (const auto& m : shuffle.moves) EXPECT_EQ(game.GetBoard().At(m.to).kind, before.At(m.from).kind);

    // Two of each kind cannot make a line by moving: the tiles are drawn anew.
    Game small = MakeGame({"P L B", "C F A", "L B P"});
    // With no kind appearing three times among the nine tiles, no arrangement of them could hold a
    // line, so some kinds have to change.
    Shuffle fresh = small.Reshuffle();
    EXPECT_FALSE(fresh.recoloured.empty());
    EXPECT_TRUE(FindValidSwap(small.GetBoard()));
    EXPECT_FALSE(HasMatch(small.GetBoard()));

    // A level that starts without a move is shuffled at once.
    engine::Random::InitState(3);
    // Built without MakeGame, which would put the drawing back and undo the shuffle this checks.
    Game start(MakeLevel(CALM));
    EXPECT_TRUE(start.Hint());
}

TEST(Match3Game, AMoveThatLeavesNoSwapEndsWithAShuffle) {
    // Crates at three heights scatter the new acorns, the only kind that drops in.
    const std::vector<std::string> rows = {"x x L", "x B F", "C F P", "P P B"};
    // This game is also built by hand, because the new tiles must all be acorns.
    engine::Random::InitState(11);
    Level level = MakeLevel(rows);
    level.kinds = {TileKind::Acorn};
    Game game(level);
    // The drawing has a valid swap and no match, so the constructor leaves it alone.
    ASSERT_EQ(game.GetBoard(), *Board::Parse(rows));
    // Row 3 becomes three paws. After the fall the acorns land at (0,2), (1,1) and (2,0), a
    // diagonal that no single swap can straighten, and no other kind has three tiles left, so a
    // shuffle must follow.
    SwapResult result = game.Swap({2, 2}, {2, 3});
    ASSERT_TRUE(result.accepted);
    ASSERT_EQ(result.steps.size(), 1u);
    ASSERT_TRUE(result.shuffle);
    EXPECT_FALSE(result.shuffle->moves.empty());
    EXPECT_EQ(result.result, GameResult::Playing);
    EXPECT_TRUE(game.Hint());
    EXPECT_FALSE(HasMatch(game.GetBoard()));
    // The three acorns are still there: the shuffle moved tiles and drew no new ones in their
    // place.
    EXPECT_EQ(game.GetBoard().Count(TileKind::Acorn), 3);
}

TEST(Match3Game, TheSameSeedRepeatsAPlayExactly) {
    Level level = LoadLevel(12);
    // Plays a whole level from a seed and keeps the board after each move, so two plays can be
    // compared step by step and not just by their end.
    auto play = [&](uint64_t seed) {
        engine::Random::InitState(seed);
        Game game(level);
        std::vector<std::vector<std::string>> boards{game.GetBoard().Format()};
        while (game.Result() == GameResult::Playing) {
            auto move = ChooseMove(game, PlayStyle::Greedy);
            // Without a move the loop would never end, since the result would stay at Playing.
            if (!move) break;
            game.Swap(*move);
            boards.push_back(game.GetBoard().Format());
        }
        return boards;
    };
    auto first = play(42);
    // More than two boards means at least two moves were played, so the comparison below covers
    // refills as well as the opening.
    EXPECT_GT(first.size(), 2u);
    EXPECT_EQ(play(42), first);
    // A different seed has to give a different play, or the equality above would hold even if the
    // seed were ignored.
    EXPECT_NE(play(43), first);
}

} // namespace
} // namespace wildmend::match3
