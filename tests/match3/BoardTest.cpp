/*
 * Checks the match-3 board as plain data: rows of text are parsed into a board, which then goes to
 * the match and swap finders. The tests on valid boards go through one helper, while the test of
 * bad grids calls the parser itself to see the refusal. Coordinates are column first, then row,
 * from the top left, so {1, 0} is the second cell of the first row.
 */
#include <gtest/gtest.h>

#include "match3/model/Board.h"

namespace wildmend::match3 {
namespace {

// A grid that does not parse fails the test with the parser's message, and an empty board is
// returned so that the test can run on.
Board Grid(const std::vector<std::string>& rows) {
    std::string error;
    auto board = Board::Parse(rows, &error);
    EXPECT_TRUE(board) << error;
    return board ? *board : Board();
}

TEST(Match3Board, ParsesAndFormatsEveryCellForm) {
    Board board = Grid({"P Lh Bv", "Cd * #", "x X Fi", "AI i ."});
    EXPECT_EQ(board.Width(), 3);
    EXPECT_EQ(board.Height(), 4);
    EXPECT_EQ(board.At({1, 0}).special, Special::HorizontalBomb);
    EXPECT_EQ(board.At({1, 1}).special, Special::ColorBomb);
    EXPECT_TRUE(board.At({1, 1}).HasTile());
    EXPECT_TRUE(board.At({2, 1}).hole);
    EXPECT_EQ(board.At({1, 2}).layers, 2);
    EXPECT_EQ(board.At({0, 3}).blocker, Blocker::Ice);
    EXPECT_EQ(board.At({1, 3}).kind, TileKind::None);
    // Formatting gives one fixed form: cells are separated by a space, and a bare i, ice without a
    // tile, comes back as .i.
    EXPECT_EQ(board.Format(), (std::vector<std::string>{"P Lh Bv", "Cd * #", "x X Fi", "AI .i ."}));
    EXPECT_EQ(Grid({"PL#", "x.i"}).Format(), (std::vector<std::string>{"P L #", "x . .i"}));
}

TEST(Match3Board, RefusesBadGrids) {
    // Besides unknown or misplaced marks, this covers no rows, rows of unequal length, and ten
    // cells in either direction.
    for (const auto& rows : std::vector<std::vector<std::string>>{
             {}, {"PPP", "PP"}, {"PQP"}, {"Ph v"}, {"xh"}, {"Pii P"}, {"Phv"}, {"PPPPPPPPPP"},
             {".", ".", ".", ".", ".", ".", ".", ".", ".", "."}}) {
        std::string error;
        EXPECT_FALSE(Board::Parse(rows, &error)) << (rows.empty() ? "" : rows[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Match3Board, FindsLinesAndTheSpecialEachShapeMakes) {
    struct Case {
        std::vector<std::string> rows;
        Special creates;
        size_t cells;
    };
    // A shared cell counts once: the L and T have 3 + 3 - 1 = 5 cells, the last shape 5 + 3 - 1 =
    // 7. That shape also crosses, but its line of five takes precedence and gives a colour bomb.
    for (const auto& c : std::vector<Case>{
             {{"PPPL", "LLBB"}, Special::None, 3},
             {{"PPPP", "LLBB"}, Special::HorizontalBomb, 4},
             {{"PL", "PL", "PB", "PB"}, Special::VerticalBomb, 4},
             {{"PPPPP"}, Special::ColorBomb, 5},
             {{"PLL", "PLL", "PPP"}, Special::Dynamite, 5},  // L
             {{"PPP", "LPL", "LPB"}, Special::Dynamite, 5},  // T
             {{"PPPPP", "LPLBL", "BPBLB"}, Special::ColorBomb, 7},
         }) {
        auto groups = FindMatches(Grid(c.rows));
        ASSERT_EQ(groups.size(), 1u) << c.rows[0];
        EXPECT_EQ(groups[0].kind, TileKind::Paw);
        EXPECT_EQ(groups[0].creates, c.creates) << c.rows[0];
        EXPECT_EQ(groups[0].cells.size(), c.cells) << c.rows[0];
    }
    // Crates, holes and colour bombs break a line; two lines apart are two groups.
    EXPECT_TRUE(FindMatches(Grid({"PPxP", "LL#L", "BB*B"})).empty());
    EXPECT_EQ(FindMatches(Grid({"PPP", "LBC", "LLL"})).size(), 2u);
}

TEST(Match3Board, ASpecialAppearsOnThePreferredCellAndNeverOnAnotherSpecial) {
    auto groups = FindMatches(Grid({"P P P P", "L L B B"}), {{3, 0}});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].createAt, Vector2Int(3, 0));
    // The line of four includes a bomb at {2, 0}, so the new special must go to another cell.
    groups = FindMatches(Grid({"P P Ph P", "L L B B"}));
    EXPECT_NE(groups[0].createAt, Vector2Int(2, 0));
}

TEST(Match3Board, ValidSwapsAreMatchesColourBombsAndSpecialPairs) {
    Board board = Grid({"PLPB", "CBFA", "FAPC"});
    EXPECT_TRUE(FindValidSwaps(board).empty());
    EXPECT_FALSE(FindValidSwap(board));
    // One changed cell makes the difference: swapping the P at {1, 1} with the L above it
    // completes PPP in the top row.
    board = Grid({"PLPB", "CPFA", "FAPC"});
    EXPECT_TRUE(IsValidSwap(board, {{1, 0}, {1, 1}}));
    EXPECT_FALSE(IsValidSwap(board, {{0, 0}, {2, 0}})); // not neighbours
    EXPECT_FALSE(IsValidSwap(board, {{0, 0}, {0, -1}}));
    EXPECT_TRUE(IsValidSwap(Grid({"*L", "BC"}), {{0, 0}, {1, 0}}));
    EXPECT_TRUE(IsValidSwap(Grid({"Ph Ld", "B C"}), {{0, 0}, {1, 0}}));
    // One bomb beside a plain tile is not enough without a match; a colour bomb is, though not
    // against a crate.
    EXPECT_FALSE(IsValidSwap(Grid({"Ph L", "B C"}), {{0, 0}, {1, 0}}));
    EXPECT_FALSE(IsValidSwap(Grid({"*x", "BC"}), {{0, 0}, {1, 0}}));
    auto all = FindValidSwaps(board);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), *FindValidSwap(board));
}

} // namespace
} // namespace wildmend::match3
