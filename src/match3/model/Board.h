#pragma once
// The board: up to 9 x 9 cells, x the column (0 at the left), y the row (0 at
// the top); tiles fall towards larger y.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "match3/model/Tile.h"

namespace wildmend::match3 {

using engine::Vector2Int;

// One swap: two neighbouring cells.
struct Move {
    Vector2Int a;
    Vector2Int b;
    bool operator==(const Move&) const = default;
};

class Board {
public:
    static constexpr int MAX_SIDE = 9;

    Board() = default;
    // Every cell playable and empty. Sides are clamped to 1..MAX_SIDE.
    Board(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Inside(Vector2Int c) const { return c.x >= 0 && c.y >= 0 && c.x < _width && c.y < _height; }
    bool Playable(Vector2Int c) const { return Inside(c) && !At(c).hole; }
    // c must be Inside.
    Cell& At(Vector2Int c) { return _cells[c.y * MAX_SIDE + c.x]; }
    const Cell& At(Vector2Int c) const { return _cells[c.y * MAX_SIDE + c.x]; }
    int Count(TileKind kind) const;
    int Count(Blocker blocker) const;

    // A board from a text grid, one string a row. A row without spaces has one
    // character a cell; a row with spaces has one token a cell. A token is a
    // base and optional marks:
    //   P L B C F A  a tile (Paw Leaf Bone Carrot Fish Acorn)   .  a tile drawn at random
    //   #  a hole    x / X  a crate of one / two layers          *  a colour bomb
    //   marks after a tile: h v d (horizontal, vertical bomb, dynamite), i / I (ice of one / two layers)
    // A lone i or I is a random tile on ice. Gives nothing (and the reason) on a bad grid.
    static std::optional<Board> Parse(const std::vector<std::string>& rows, std::string* error = nullptr);
    // The token form of Parse, one row a string.
    std::vector<std::string> Format() const;

    bool operator==(const Board&) const = default;

private:
    int _width = 0;
    int _height = 0;
    std::array<Cell, MAX_SIDE * MAX_SIDE> _cells{};
};

// Matches of three or more of a kind in a line that touch each other form a group.
struct MatchGroup {
    TileKind kind = TileKind::None;
    std::vector<Vector2Int> cells;
    Special creates = Special::None; // five in a line: ColorBomb; L or T: Dynamite; four: a line bomb
    Vector2Int createAt;             // where the special appears (one of cells)
};

// Every match on the board. A group's special appears on a preferred cell (the
// swapped or just fallen tiles) when one is in the group.
std::vector<MatchGroup> FindMatches(const Board& board, const std::vector<Vector2Int>& preferred = {});
bool HasMatch(const Board& board);

// A swap is valid when it makes a match, or moves a colour bomb onto a tile, or
// swaps two specials.
bool IsValidSwap(const Board& board, Move move);
std::vector<Move> FindValidSwaps(const Board& board);
std::optional<Move> FindValidSwap(const Board& board);

} // namespace wildmend::match3
