/*
 * Reads and writes boards as text, and finds the matches and valid swaps on them. Parse splits its
 * rows with Tokens and hands each token to ReadToken, while Format writes the same marks back out.
 * LineThrough measures the line through one cell and serves both HasMatch and the swap test;
 * FindMatches scans whole rows and columns itself, because it must know which runs share a cell.
 * Swap searches work on a copy of the board, where ValidInPlace exchanges two kinds, looks for a
 * line and puts them back, so the caller's board stays as it was.
 */
#include "match3/model/Board.h"

#include <algorithm>

namespace wildmend::match3 {

namespace {

constexpr int CELLS = Board::MAX_SIDE * Board::MAX_SIDE;

// The stride is MAX_SIDE and not the board's width, so an index fits arrays of CELLS entries for a
// board of any size: (2, 1) gives 1 * 9 + 2 = 11.
int Index(Vector2Int c) { return c.y * Board::MAX_SIDE + c.x; }

std::optional<TileKind> KindOfLetter(char letter) {
    switch (letter) {
    case 'P':
        return TileKind::Paw;
    case 'L':
        return TileKind::Leaf;
    case 'B':
        return TileKind::Bone;
    case 'C':
        return TileKind::Carrot;
    case 'F':
        return TileKind::Fish;
    case 'A':
        return TileKind::Acorn;
    default:
        return std::nullopt;
    }
}

// Indexes LETTERS by the enum's value, so the kinds must be numbered from 0 in the order of the
// string; a new kind needs its letter here and in KindOfLetter.
char LetterOfKind(TileKind kind) {
    static constexpr char LETTERS[] = "PLBCFA";
    return kind == TileKind::None ? '.' : LETTERS[static_cast<int>(kind)];
}

// One space anywhere switches the whole row to token form: "Ph L" is two cells, while "PhL" is
// three, of which ReadToken then refuses the lone h. Repeated, leading and trailing spaces add no
// cells, and no token comes out empty, which ReadToken relies on when it reads token[0].
std::vector<std::string> Tokens(const std::string& row) {
    std::vector<std::string> tokens;
    if (row.find(' ') == std::string::npos) {
        for (char c : row) tokens.emplace_back(1, c);
        return tokens;
    }
    std::string token;
    for (char c : row) {
        if (c == ' ') {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// Reads one token into a cell; false on a token it does not know.
bool ReadToken(std::string token, Cell& cell) {
    // A lone ice mark becomes ".i" or ".I", so that the base is a tile to be drawn and the loop
    // below handles the ice. The token is a copy, so Parse still quotes the original text in its
    // error.
    if (token == "i" || token == "I") token = "." + token;
    cell = Cell{};
    cell.hole = false;
    char base = token[0];
    if (base == '#' || base == 'x' || base == 'X') {
        // Holes and crates carry no marks, so "xi" or "#h" is refused.
        if (token.size() != 1) return false;
        if (base == '#') cell.hole = true;
        else {
            cell.blocker = Blocker::Crate;
            cell.layers = base == 'x' ? 1 : 2;
        }
        return true;
    }
    if (base == '*') cell.special = Special::ColorBomb;
    else if (auto kind = KindOfLetter(base)) cell.kind = *kind;
    else if (base != '.') return false;
    for (size_t i = 1; i < token.size(); ++i) {
        char mark = token[i];
        Special special = mark == 'h' ? Special::HorizontalBomb
                          : mark == 'v' ? Special::VerticalBomb
                          : mark == 'd' ? Special::Dynamite
                                        : Special::None;
        if (special != Special::None) {
            // One special a cell, and it needs a tile of a known kind: "Phv", "*h" and ".h" all
            // fail here. Ice may come before or after it, so "Phi" and "Pih" read the same.
            if (cell.special != Special::None || cell.kind == TileKind::None) return false;
            cell.special = special;
        } else if (mark == 'i' || mark == 'I') {
            if (cell.blocker != Blocker::None) return false;
            cell.blocker = Blocker::Ice;
            cell.layers = mark == 'i' ? 1 : 2;
        } else {
            return false;
        }
    }
    return true;
}

// Length of the line of c's kind through c along dir (both ways).
int LineThrough(const Board& board, Vector2Int c, Vector2Int dir) {
    TileKind kind = board.At(c).kind;
    if (kind == TileKind::None || !board.At(c).HasTile()) return 0;
    int length = 1;
    for (int sign : {1, -1}) {
        Vector2Int p = c + dir * sign;
        while (board.Inside(p) && board.At(p).HasTile() && board.At(p).kind == kind) {
            ++length;
            p += dir * sign;
        }
    }
    return length;
}

bool MatchThrough(const Board& board, Vector2Int c) {
    return LineThrough(board, c, Vector2Int::right) >= 3 || LineThrough(board, c, Vector2Int{0, 1}) >= 3;
}

// The squared distance is 0 for a cell with itself and 2 for a diagonal, so 1 leaves just the four
// direct neighbours.
bool Adjacent(Move move) { return (move.a - move.b).SqrMagnitude() == 1; }

// Valid on a board where the two cells are already known to be inside; swaps in place and back.
bool ValidInPlace(Board& board, Move move) {
    Cell& a = board.At(move.a);
    Cell& b = board.At(move.b);
    if (!a.HasTile() || !b.HasTile()) return false;
    // A colour bomb needs no line, but its partner must be a tile, which the check above has made
    // sure of.
    if (a.special == Special::ColorBomb || b.special == Special::ColorBomb) return true;
    if (a.special != Special::None && b.special != Special::None) return true;
    // Exchanging equal kinds leaves the lines as they are, so such a swap cannot make a new one.
    if (a.kind == b.kind) return false;
    // Lines depend on kinds alone, so the specials need not move for this test. Both ends are
    // checked because either tile may finish a line in its new place.
    std::swap(a.kind, b.kind);
    bool valid = MatchThrough(board, move.a) || MatchThrough(board, move.b);
    // EachSwap uses one work board for its whole scan, so without this second exchange each later
    // test would see a changed board.
    std::swap(a.kind, b.kind);
    return valid;
}

// Tries the swaps row by row and hands the valid ones to visit, which returns false to stop the
// search. Looking just right and down meets each neighbouring pair once: a full 9 x 9 board has 72
// + 72 = 144 of them.
template <typename Visit> void EachSwap(const Board& board, Visit visit) {
    Board work = board;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            for (Vector2Int dir : {Vector2Int::right, Vector2Int{0, 1}}) {
                Move move{{x, y}, Vector2Int{x, y} + dir};
                if (!board.Inside(move.b)) continue;
                if (ValidInPlace(work, move) && !visit(move)) return;
            }
}

} // namespace

Board::Board(int width, int height)
    : _width(std::clamp(width, 1, MAX_SIDE)), _height(std::clamp(height, 1, MAX_SIDE)) {
    // Cells outside the given sides keep the default Cell. The defaulted operator== compares the
    // whole array, so writing to them would make boards that look alike unequal.
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) At({x, y}).hole = false;
}

int Board::Count(TileKind kind) const {
    int n = 0;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) n += At({x, y}).HasTile() && At({x, y}).kind == kind;
    return n;
}

// Holes are left out, so asking for Blocker::None gives the playable cells that have neither crate
// nor ice.
int Board::Count(Blocker blocker) const {
    int n = 0;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) n += !At({x, y}).hole && At({x, y}).blocker == blocker;
    return n;
}

// The first row sets the width that the others must match. Sizes are checked before the board is
// built, so the constructor's clamping does not cut a grid short. The error string is written on
// failure only, and the row numbers in it count from 0.
std::optional<Board> Board::Parse(const std::vector<std::string>& rows, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Board> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (rows.empty() || static_cast<int>(rows.size()) > MAX_SIDE)
        return fail("the board needs 1 to " + std::to_string(MAX_SIDE) + " rows");
    std::vector<std::vector<std::string>> tokens;
    for (const auto& row : rows) tokens.push_back(Tokens(row));
    size_t width = tokens[0].size();
    if (width == 0 || static_cast<int>(width) > MAX_SIDE)
        return fail("a board row needs 1 to " + std::to_string(MAX_SIDE) + " cells");
    Board board(static_cast<int>(width), static_cast<int>(rows.size()));
    for (size_t y = 0; y < tokens.size(); ++y) {
        if (tokens[y].size() != width) return fail("board row " + std::to_string(y) + " differs in length");
        for (size_t x = 0; x < width; ++x)
            if (!ReadToken(tokens[y][x], board.At({static_cast<int>(x), static_cast<int>(y)})))
                return fail("board row " + std::to_string(y) + " has an unknown cell \"" + tokens[y][x] + "\"");
    }
    return board;
}

std::vector<std::string> Board::Format() const {
    std::vector<std::string> rows;
    for (int y = 0; y < _height; ++y) {
        std::string row;
        for (int x = 0; x < _width; ++x) {
            const Cell& cell = At({x, y});
            if (x > 0) row += ' ';
            if (cell.hole) row += '#';
            else if (cell.IsCrate()) row += cell.layers > 1 ? 'X' : 'x';
            else {
                // A colour bomb is written by its special alone, without a kind. A cell with
                // neither kind nor colour bomb comes out as '.', which Parse reads as a tile still
                // to be drawn.
                row += cell.special == Special::ColorBomb ? '*' : LetterOfKind(cell.kind);
                if (cell.special == Special::HorizontalBomb) row += 'h';
                if (cell.special == Special::VerticalBomb) row += 'v';
                if (cell.special == Special::Dynamite) row += 'd';
                if (cell.blocker == Blocker::Ice) row += cell.layers > 1 ? 'I' : 'i';
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Works in three passes: collect the runs of three or more along rows and columns, join runs that
// share a cell into groups, then choose the special of each group and its place. Runs that merely
// lie side by side stay apart: two rows of PPP, one above the other, give two groups, because
// their columns are only two long.
std::vector<MatchGroup> FindMatches(const Board& board, const std::vector<Vector2Int>& preferred) {
    struct Run {
        Vector2Int start;
        Vector2Int dir;
        int length;
    };
    std::vector<Run> runs;
    // The run that covers each cell in each direction, or -1. A run is as long as it can be, so a
    // cell has at most one per direction. A line of 9 holds at most 3 runs and there are 18 lines,
    // so ids stay below 54 and fit an int8_t.
    std::array<int8_t, CELLS> hRun, vRun;
    hRun.fill(-1);
    vRun.fill(-1);
    for (Vector2Int dir : {Vector2Int::right, Vector2Int{0, 1}}) {
        bool horizontal = dir.x == 1;
        int lines = horizontal ? board.Height() : board.Width();
        int along = horizontal ? board.Width() : board.Height();
        for (int line = 0; line < lines; ++line) {
            int i = 0;
            while (i < along) {
                Vector2Int start = horizontal ? Vector2Int{i, line} : Vector2Int{line, i};
                const Cell& first = board.At(start);
                int length = 1;
                if (first.HasTile() && first.kind != TileKind::None) {
                    Vector2Int p = start + dir;
                    while (board.Inside(p) && board.At(p).HasTile() && board.At(p).kind == first.kind) {
                        ++length;
                        p += dir;
                    }
                    if (length >= 3) {
                        auto id = static_cast<int8_t>(runs.size());
                        runs.push_back({start, dir, length});
                        for (int k = 0; k < length; ++k) (horizontal ? hRun : vRun)[Index(start + dir * k)] = id;
                    }
                }
                // Jumps past the run just measured, so it is not found again from its second cell:
                // in PPPPL the scan looks at i = 0 and then at i = 4.
                i += length;
            }
        }
    }
    if (runs.empty()) return {};

    // Union-find over the runs: each starts as its own root, and a cell covered both ways joins
    // its two runs. They must be of one kind, since they share that cell's tile.
    std::vector<int> parent(runs.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto root = [&](int r) {
        while (parent[r] != r) r = parent[r] = parent[parent[r]];
        return r;
    };
    for (int i = 0; i < CELLS; ++i)
        if (hRun[i] >= 0 && vRun[i] >= 0) parent[root(hRun[i])] = root(vRun[i]);

    std::vector<MatchGroup> groups;
    std::vector<int> groupOfRoot(runs.size(), -1);
    // Keeps the crossing cell of an L or T from being listed twice, once for each run.
    std::array<bool, CELLS> taken{};
    for (size_t r = 0; r < runs.size(); ++r) {
        int g = root(static_cast<int>(r));
        if (groupOfRoot[g] < 0) {
            groupOfRoot[g] = static_cast<int>(groups.size());
            groups.push_back({board.At(runs[r].start).kind, {}, Special::None, {}});
        }
        auto& group = groups[groupOfRoot[g]];
        for (int k = 0; k < runs[r].length; ++k) {
            Vector2Int c = runs[r].start + runs[r].dir * k;
            if (!taken[Index(c)]) {
                taken[Index(c)] = true;
                group.cells.push_back(c);
            }
        }
    }

    for (auto& group : groups) {
        const Run* longest = nullptr;
        bool crossing = false;
        Vector2Int crossAt;
        for (Vector2Int c : group.cells) {
            // Only a strictly longer run replaces the current one, so among equals the first met
            // in cell order stays. Each cell of a group lies on some run, so longest is set once
            // this loop ends.
            for (int8_t id : {hRun[Index(c)], vRun[Index(c)]})
                if (id >= 0 && (!longest || runs[id].length > longest->length)) longest = &runs[id];
            if (hRun[Index(c)] >= 0 && vRun[Index(c)] >= 0 && !crossing) {
                crossing = true;
                crossAt = c;
            }
        }
        // Default place, the middle of the longest run: length 5 gives start + 2, and length 4
        // also start + 2.
        Vector2Int at = longest->start + longest->dir * (longest->length / 2);
        // Five in a line wins over a crossing, and a crossing over a line of four. A plain three
        // creates nothing and leaves createAt unset.
        if (longest->length >= 5) group.creates = Special::ColorBomb;
        else if (crossing) {
            group.creates = Special::Dynamite;
            at = crossAt;
        } else if (longest->length == 4)
            group.creates = longest->dir.x == 1 ? Special::HorizontalBomb : Special::VerticalBomb;
        if (group.creates == Special::None) continue;
        // The order of preferred matters: its first cell that belongs to the group wins.
        for (Vector2Int p : preferred)
            if (std::find(group.cells.begin(), group.cells.end(), p) != group.cells.end()) {
                at = p;
                break;
            }
        // A special never lands on a special, which goes off instead.
        if (board.At(at).special != Special::None) {
            auto free = std::find_if(group.cells.begin(), group.cells.end(),
                                     [&](Vector2Int c) { return board.At(c).special == Special::None; });
            // Each cell already holds a special, so nothing new is created and they all go off.
            if (free == group.cells.end()) {
                group.creates = Special::None;
                continue;
            }
            at = *free;
        }
        group.createAt = at;
    }
    return groups;
}

// Stops at the first line found and builds no groups, which makes it the cheaper test when only
// yes or no is needed.
bool HasMatch(const Board& board) {
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            Vector2Int c{x, y};
            if (LineThrough(board, c, Vector2Int::right) >= 3 || LineThrough(board, c, Vector2Int{0, 1}) >= 3)
                return true;
        }
    return false;
}

bool IsValidSwap(const Board& board, Move move) {
    // The bounds must be checked first, since Board::At does not check them and ValidInPlace reads
    // both cells at once.
    if (!board.Inside(move.a) || !board.Inside(move.b) || !Adjacent(move)) return false;
    Board work = board;
    return ValidInPlace(work, move);
}

std::vector<Move> FindValidSwaps(const Board& board) {
    std::vector<Move> moves;
    EachSwap(board, [&](Move move) {
        moves.push_back(move);
        return true;
    });
    return moves;
}

// Stops at the first valid swap, so it also serves as the test for whether a move is left. The
// scan order is fixed, so the same board gives the same swap.
std::optional<Move> FindValidSwap(const Board& board) {
    std::optional<Move> found;
    EachSwap(board, [&](Move move) {
        found = move;
        return false;
    });
    return found;
}

} // namespace wildmend::match3
