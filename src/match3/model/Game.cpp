/*
 * Plays out one level on a board with no view attached: it fills the board, takes swaps and
 * boosters, and returns what happened as steps that can be shown afterwards. An accepted action
 * goes through Cascade, which calls ResolveStep until no match is left, and then Settle, which
 * decides between won, lost and still playing. ResolveStep clears, counts goals, drops and refills
 * in that order on the shared board and goals. Between actions the board should hold no match and
 * at least one valid swap, and Reshuffle restores this when a fill or a cascade leaves it
 * otherwise. Once the result is not Playing, actions are refused until Continue or Resume changes
 * it.
 */
#include "match3/model/Game.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace wildmend::match3 {

namespace {

constexpr int CELLS = Board::MAX_SIDE * Board::MAX_SIDE;
// Cascade repeats at most this often after its first step. Refills are random, so a level with a
// single kind would otherwise match without end.
constexpr int MAX_CASCADE_STEPS = 100;
constexpr int SHUFFLE_TRIES = 200;

// The row stride is MAX_SIDE whatever the board's width, as in Board::At, so the flag arrays of
// ResolveStep can have one fixed size.
int Index(Vector2Int c) { return c.y * Board::MAX_SIDE + c.x; }

bool IsLine(Special s) { return s == Special::HorizontalBomb || s == Special::VerticalBomb; }

// Visits row by row from the top left. Fill depends on this order, because MakesLine looks only at
// cells already visited.
template <typename Visit> void EachCell(const Board& board, Visit visit) {
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) visit(Vector2Int{x, y});
}

// Would a tile of this kind at c finish a line of three with the two cells
// before it (left or above)?
bool MakesLine(const Board& board, Vector2Int c, TileKind kind) {
    // Looking left and above is enough while filling in reading order, since the line is caught at
    // its last cell.
    for (Vector2Int dir : {Vector2Int{-1, 0}, Vector2Int{0, -1}}) {
        Vector2Int p1 = c + dir, p2 = c + dir * 2;
        // Testing p2 alone covers p1, which lies between p2 and c. HasTile keeps holes and empty
        // cells from counting as equal kinds.
        if (board.Inside(p2) && board.At(p1).HasTile() && board.At(p2).HasTile() && board.At(p1).kind == kind &&
            board.At(p2).kind == kind)
            return true;
    }
    return false;
}

} // namespace

// A blast: rows or columns within radius of a cell, the square around it,
// every tile of a kind, the whole board, or every tile of a kind turned into a
// special that then goes off.
struct Game::Effect {
    // Rows, Columns and Area read at and radius; Kind reads kind; KindInto reads kind and into;
    // All needs neither a place nor a kind.
    enum class Shape { Rows, Columns, Area, Kind, All, KindInto };
    Shape shape = Shape::Area;
    Vector2Int at;
    int radius = 0;
    TileKind kind = TileKind::None;
    // Reported with each tile the blast clears, so that a step tells what removed it.
    Special cause = Special::None;
    Special into = Special::None; // KindInto only
    bool consume = false;         // the tile at `at` is used up without going off itself
};

// The blast of a single special. A line bomb keeps radius 0, which is one row or column, and
// dynamite's radius 1 gives a square of 3 x 3. Only the colour bomb uses the kind. None would also
// end in the default case, so callers must rule it out first.
Game::Effect Game::BlastOf(Special special, Vector2Int at, TileKind kind) {
    Effect e;
    e.at = at;
    e.cause = special;
    switch (special) {
    case Special::HorizontalBomb:
        e.shape = Effect::Shape::Rows;
        break;
    case Special::VerticalBomb:
        e.shape = Effect::Shape::Columns;
        break;
    case Special::Dynamite:
        e.shape = Effect::Shape::Area;
        e.radius = 1;
        break;
    default:
        e.shape = Effect::Shape::Kind;
        e.kind = kind;
        break;
    }
    return e;
}

Game::Game(Level level) : _level(std::move(level)) {
    // DrawKind and Fill index into this list, so it must never stay empty. A level that names no
    // kinds gets them all.
    if (_level.kinds.empty()) _level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    // Played on a copy: _level.board keeps the starting layout, which Resume compares against.
    _board = _level.board;
    _goals = _level.goals;
    for (auto& goal : _goals) goal.count = 0;
    _movesLeft = _level.moves;
    Fill();
    // Fixed tiles of a level may stand in a line with drawn ones.
    if (HasMatch(_board) || !FindValidSwap(_board)) Reshuffle();
}

// The higher threshold has to be tested first. With thresholds of 8 and 4 moves, 5 moves left give
// two stars. A continued play is held at one star, because the added moves would otherwise count
// towards the thresholds.
int Game::Stars() const {
    if (_result != GameResult::Won) return 0;
    if (_continued) return 1;
    if (_movesLeft >= _level.threeStarMoves) return 3;
    if (_movesLeft >= _level.twoStarMoves) return 2;
    return 1;
}

TileKind Game::DrawKind() {
    // The upper bound is used as exclusive. A kind listed twice in the level is drawn twice as
    // often.
    return _level.kinds[engine::Random::Range(0, static_cast<int>(_level.kinds.size()))];
}

// Gives a kind to the cells that can hold a tile and have none, avoiding lines of three where it
// can. Reshuffle uses it too, after emptying the plain tiles.
void Game::Fill() {
    EachCell(_board, [&](Vector2Int c) {
        Cell& cell = _board.At(c);
        // A colour bomb has no kind, so an empty cell is recognised only by kind and special both
        // being None.
        if (!cell.Holds() || cell.kind != TileKind::None || cell.special != Special::None) return;
        int n = static_cast<int>(_level.kinds.size());
        int first = engine::Random::Range(0, n);
        // Stays when every kind would finish a line. The left pair and the upper pair rule out at
        // most one kind each, so this can happen only with one or two different kinds.
        cell.kind = _level.kinds[first];
        for (int k = 0; k < n; ++k) {
            // Tries the kinds in a circle from the random start: with 6 kinds and first 4 the
            // order is 4, 5, 0, 1, 2, 3.
            TileKind kind = _level.kinds[(first + k) % n];
            if (!MakesLine(_board, c, kind)) {
                cell.kind = kind;
                break;
            }
        }
    });
}

// First looks for a rearrangement of the present tiles that has no match but has a valid swap,
// then falls back to drawing new kinds. The returned record holds moves in the first case and
// recoloured tiles in the second.
Shuffle Game::Reshuffle() {
    Shuffle shuffle;
    std::vector<Vector2Int> cells;
    EachCell(_board, [&](Vector2Int c) {
        if (_board.At(c).HasTile()) cells.push_back(c);
    });
    int n = static_cast<int>(cells.size());
    std::vector<int> order(n);
    for (int attempt = 0; attempt < SHUFFLE_TRIES; ++attempt) {
        for (int i = 0; i < n; ++i) order[i] = i;
        // A Fisher-Yates shuffle. Afterwards order[i] is the index of the tile that goes to
        // cells[i], so the source is cells[order[i]].
        for (int i = n - 1; i > 0; --i) std::swap(order[i], order[engine::Random::Range(0, i + 1)]);
        Board work = _board;
        for (int i = 0; i < n; ++i) {
            const Cell& from = _board.At(cells[order[i]]);
            // Only kind and special travel. Blockers belong to the cell, so ice stays where it is
            // while the tiles change places.
            work.At(cells[i]).kind = from.kind;
            work.At(cells[i]).special = from.special;
        }
        if (HasMatch(work) || !FindValidSwap(work)) continue;
        for (int i = 0; i < n; ++i)
            if (order[i] != i) shuffle.moves.push_back({cells[order[i]], cells[i]});
        _board = work;
        return shuffle;
    }
    // Too few tiles of a kind to move into a swap: draw the plain tiles anew.
    for (int attempt = 0; attempt < SHUFFLE_TRIES; ++attempt) {
        // Each redraw starts from the same board. Specials keep their cell and kind, and as fixed
        // tiles they can still complete a line that Fill does not see, hence the check after it.
        Board keep = _board;
        for (Vector2Int c : cells)
            if (_board.At(c).special == Special::None) _board.At(c).kind = TileKind::None;
        Fill();
        if (!HasMatch(_board) && FindValidSwap(_board)) {
            for (Vector2Int c : cells)
                if (_board.At(c).special == Special::None) shuffle.recoloured.push_back({c, _board.At(c).kind, c});
            return shuffle;
        }
        // The last attempt is not undone, so the board kept below is the one whose new kinds are
        // reported.
        if (attempt + 1 < SHUFFLE_TRIES) _board = keep;
    }
    engine::Log::Warning("Match3: no shuffle of level " + std::to_string(_level.number) + " leaves a move");
    for (Vector2Int c : cells)
        if (_board.At(c).special == Special::None) shuffle.recoloured.push_back({c, _board.At(c).kind, c});
    return shuffle;
}

// One step of a cascade: matched cells and blasts clear tiles, then the columns fall and refill.
// On return, moved holds the cells that received a fallen or new tile, for the caller's next
// search for matches.
CascadeStep Game::ResolveStep(const std::vector<MatchGroup>& groups, std::vector<Effect> effects,
                              std::vector<Vector2Int>& moved) {
    CascadeStep step;
    // One flag a cell, valid for this step only: a tile is cleared once, a blocker loses one
    // layer, a special goes off once, and a special just created cannot be cleared. As each cell
    // fires at most once, the queue below must run empty.
    std::array<bool, CELLS> cleared{}, hit{}, fired{}, created{};
    std::deque<Effect> queue(effects.begin(), effects.end());
    // Compared with the goals after clearing, so that a goal is reported once a step however many
    // tiles counted for it.
    std::vector<Goal> before = _goals;

    // The kind matters to Collect goals only; the blocker goals ignore it. A goal that is met
    // stops counting.
    auto bump = [&](GoalType type, TileKind kind) {
        for (auto& goal : _goals)
            if (goal.type == type && (type != GoalType::Collect || goal.kind == kind) && !goal.Met()) ++goal.count;
    };
    auto hitBlocker = [&](Vector2Int c) {
        Cell& cell = _board.At(c);
        // A crate of two layers touched by two matched cells goes from 2 to 1 in this step, not to
        // 0.
        if (cell.blocker == Blocker::None || hit[Index(c)]) return;
        hit[Index(c)] = true;
        Blocker blocker = cell.blocker;
        --cell.layers;
        if (cell.layers <= 0) {
            cell.layers = 0;
            cell.blocker = Blocker::None;
            bump(blocker == Blocker::Crate ? GoalType::Crate : GoalType::Ice, TileKind::None);
        }
        step.blockers.push_back({c, blocker, cell.layers});
    };
    auto effectOf = [&](const Cell& cell, Vector2Int c) {
        TileKind kind = TileKind::None;
        if (cell.special == Special::ColorBomb) {
            // A colour bomb set off by a blast takes the commonest kind.
            int best = -1;
            // Tiles cleared earlier in this step still count, because their kinds are wiped only
            // after the queue is empty. On a tie the kind listed first wins, and starting from -1
            // picks a kind even when none is on the board.
            for (TileKind k : _level.kinds) {
                int n = _board.Count(k);
                if (n > best) {
                    best = n;
                    kind = k;
                }
            }
        }
        return BlastOf(cell.special, c, kind);
    };
    // The one way a tile leaves the board in a step. It records the tile, queues the blast of its
    // special, and counts goals, but leaves kind and special in place for the blasts still
    // waiting.
    auto clear = [&](Vector2Int c, Special by) {
        // Blasts may reach past the edge: dynamite at (0, 0) asks for x and y from -1 to 1, of
        // which at most four cells exist.
        if (!_board.Inside(c)) return;
        Cell& cell = _board.At(c);
        // A crate absorbs the hit and loses a layer. Ice, by contrast, is hit together with the
        // tile on it, which is cleared all the same.
        if (cell.IsCrate()) {
            hitBlocker(c);
            return;
        }
        int i = Index(c);
        if (!cell.HasTile() || cleared[i] || created[i]) return;
        cleared[i] = true;
        step.cleared.push_back({c, cell.kind, cell.special, by});
        if (cell.special != Special::None && !fired[i]) {
            fired[i] = true;
            queue.push_back(effectOf(cell, c));
        }
        if (cell.kind != TileKind::None) bump(GoalType::Collect, cell.kind);
        if (cell.blocker == Blocker::Ice) hitBlocker(c);
    };

    for (const auto& group : groups) {
        for (Vector2Int c : group.cells) {
            if (group.creates != Special::None && c == group.createAt) {
                // This tile is not cleared but becomes the new special, so its ice has to be hit
                // here.
                if (_board.At(c).blocker == Blocker::Ice) hitBlocker(c);
            } else {
                clear(c, Special::None);
            }
            // Crates are worn down by matches next to them; a blast has to reach the crate's own
            // cell.
            for (Vector2Int dir : {Vector2Int::right, Vector2Int::left, Vector2Int{0, 1}, Vector2Int{0, -1}})
                if (_board.Inside(c + dir) && _board.At(c + dir).IsCrate()) hitBlocker(c + dir);
        }
        // Placed after the group's other cells are cleared. The created flag then protects it from
        // blasts in the same step, so it is there for a later one.
        if (group.creates != Special::None) {
            Cell& cell = _board.At(group.createAt);
            cell.special = group.creates;
            cell.kind = group.creates == Special::ColorBomb ? TileKind::None : group.kind;
            created[Index(group.createAt)] = true;
            step.created.push_back({group.createAt, cell.kind, cell.special});
        }
    }
    // Must come before the queue runs: the first blast clears these cells, and without the mark
    // their specials would go off on their own as well.
    for (const auto& e : effects)
        if (e.consume && _board.Inside(e.at)) fired[Index(e.at)] = true;

    int alternate = 0;
    // First in, first out: a special caught in a blast waits its turn behind the blasts already
    // queued.
    while (!queue.empty()) {
        Effect e = queue.front();
        queue.pop_front();
        int w = _board.Width(), h = _board.Height();
        switch (e.shape) {
        case Effect::Shape::Rows:
            for (int y = e.at.y - e.radius; y <= e.at.y + e.radius; ++y)
                for (int x = 0; x < w; ++x) clear({x, y}, e.cause);
            break;
        case Effect::Shape::Columns:
            for (int x = e.at.x - e.radius; x <= e.at.x + e.radius; ++x)
                for (int y = 0; y < h; ++y) clear({x, y}, e.cause);
            break;
        case Effect::Shape::Area:
            for (int y = e.at.y - e.radius; y <= e.at.y + e.radius; ++y)
                for (int x = e.at.x - e.radius; x <= e.at.x + e.radius; ++x) clear({x, y}, e.cause);
            break;
        case Effect::Shape::Kind:
            EachCell(_board, [&](Vector2Int c) {
                if (_board.At(c).HasTile() && _board.At(c).kind == e.kind) clear(c, e.cause);
            });
            break;
        case Effect::Shape::All:
            EachCell(_board, [&](Vector2Int c) { clear(c, e.cause); });
            break;
        case Effect::Shape::KindInto:
            EachCell(_board, [&](Vector2Int c) {
                const Cell& cell = _board.At(c);
                if (!cell.HasTile() || cell.kind != e.kind || cleared[Index(c)]) return;
                // Copied because the board's tile is left unturned; only the queued blast uses the
                // new special.
                Cell turned = cell;
                turned.special = e.into;
                if (IsLine(e.into))
                    turned.special = (alternate++ % 2) ? Special::VerticalBomb : Special::HorizontalBomb;
                // If the tile already carries a special, clear queues that one and sets fired, so
                // the turned copy is dropped. This is how the special swapped with the colour bomb
                // goes off as itself.
                clear(c, e.cause);
                if (!fired[Index(c)]) queue.push_back(effectOf(turned, c));
                fired[Index(c)] = true;
            });
            break;
        }
    }

    // Wiped only now, so that the blasts above could still find tiles by kind.
    for (const auto& t : step.cleared) {
        Cell& cell = _board.At(t.cell);
        cell.kind = TileKind::None;
        cell.special = Special::None;
    }
    for (size_t g = 0; g < _goals.size(); ++g)
        if (_goals[g].count != before[g].count) step.goals.push_back({static_cast<int>(g), _goals[g].Remaining()});

    // Tiles fall through holes but not through crates; each run of cells
    // between crates fills from its top.
    moved.clear();
    // Take a column of four rows with row 2 cleared: the run is 3, 2, 1, 0. Row 3 stays, row 1
    // falls to 2, row 0 falls to 1, and the new tile for row 0 starts at row -1.
    for (int x = 0; x < _board.Width(); ++x) {
        int y = _board.Height() - 1;
        while (y >= 0) {
            std::vector<Vector2Int> run;
            for (; y >= 0 && !_board.At({x, y}).IsCrate(); --y)
                if (_board.At({x, y}).Holds()) run.push_back({x, y});
            --y; // past the crate
            if (run.empty()) continue;
            // The next cell to fill, counted from the bottom of the run. It never passes i, so no
            // tile is overwritten before it has been moved.
            size_t write = 0;
            for (size_t i = 0; i < run.size(); ++i) {
                Cell& from = _board.At(run[i]);
                if (!from.HasTile()) continue;
                if (i != write) {
                    Cell& to = _board.At(run[write]);
                    to.kind = from.kind;
                    to.special = from.special;
                    from.kind = TileKind::None;
                    from.special = Special::None;
                    step.falls.push_back({run[i], run[write]});
                    moved.push_back(run[write]);
                }
                ++write;
            }
            int top = run.back().y;
            for (size_t j = write; j < run.size(); ++j) {
                Cell& cell = _board.At(run[j]);
                // Drawn without MakesLine, so new tiles may form matches, which the next step of
                // the cascade clears.
                cell.kind = DrawKind();
                // The lowest empty cell gets the start nearest to the run's top, so the new tiles
                // drop in without changing their order.
                int above = static_cast<int>(j - write) + 1;
                step.spawned.push_back({run[j], cell.kind, {x, top - above}});
                moved.push_back(run[j]);
            }
        }
    }
    return step;
}

// Clears the present matches and refills once. It neither follows up new matches nor touches the
// moves and the result.
CascadeStep Game::ResolveMatches() {
    auto groups = FindMatches(_board);
    if (groups.empty()) return {};
    std::vector<Vector2Int> moved;
    return ResolveStep(groups, {}, moved);
}

// The first step takes the given groups or blasts; the later ones take only matches. The cells
// moved by one step are the preferred places for specials in the next.
void Game::Cascade(SwapResult& result, std::vector<MatchGroup> groups, std::vector<Effect> effects) {
    std::vector<Vector2Int> moved;
    result.steps.push_back(ResolveStep(groups, std::move(effects), moved));
    for (int i = 0; i < MAX_CASCADE_STEPS; ++i) {
        groups = FindMatches(_board, moved);
        if (groups.empty()) break;
        result.steps.push_back(ResolveStep(groups, {}, moved));
    }
}

// Goals are checked before moves, so meeting the last goal with the last move wins. The search for
// a valid swap is left out once the level has ended, which is why Continue makes it itself.
void Game::Settle(SwapResult& result) {
    bool allMet = std::all_of(_goals.begin(), _goals.end(), [](const Goal& g) { return g.Met(); });
    if (allMet) _result = GameResult::Won;
    else if (_movesLeft <= 0) _result = GameResult::Lost;
    else if (!FindValidSwap(_board)) result.shuffle = Reshuffle();
    result.result = _result;
}

// A refused swap returns before anything changes, so it costs no move and has no steps.
SwapResult Game::Swap(Move move) {
    SwapResult result;
    result.move = move;
    result.result = _result;
    if (_result != GameResult::Playing || !IsValidSwap(_board, move)) return result;
    result.accepted = true;
    --_movesLeft;

    Cell& a = _board.At(move.a);
    Cell& b = _board.At(move.b);
    // The blockers stay with their cells, so ice does not travel with a swapped tile.
    std::swap(a.kind, b.kind);
    std::swap(a.special, b.special);
    // Now the moved tile sits at move.b and the other at move.a.
    Special sa = a.special, sb = b.special;
    std::vector<Effect> effects;
    auto consume = [&](Vector2Int c, Special by) {
        // The swapped specials go off as the combination, not on their own.
        Effect e;
        // A square of radius 0 clears just this cell. It is queued before the combination's own
        // blast.
        e.shape = Effect::Shape::Area;
        e.at = c;
        e.radius = 0;
        e.cause = by;
        e.consume = true;
        effects.push_back(e);
    };
    if (sa != Special::None && sb != Special::None) {
        Vector2Int at = move.b;
        // The branches below need Special to list the line bombs before Dynamite and ColorBomb
        // last.
        Special low = std::min(sa, sb), high = std::max(sa, sb);
        TileKind otherKind = sa == Special::ColorBomb ? b.kind : a.kind;
        // A colour bomb with another special turns that one's kind into it, the
        // swapped tile too; every other pair goes off as one blast.
        if (high == Special::ColorBomb && low != Special::ColorBomb) {
            // Only the colour bomb is used up. The other special has the chosen kind and goes off
            // when the blast reaches it.
            consume(sa == Special::ColorBomb ? move.a : move.b, high);
        } else {
            consume(move.a, high);
            consume(move.b, high);
        }
        Effect e;
        e.at = at;
        if (high == Special::ColorBomb && low == Special::ColorBomb) {
            e.shape = Effect::Shape::All;
            e.cause = Special::ColorBomb;
            effects.push_back(e);
        } else if (high == Special::ColorBomb) {
            e.shape = Effect::Shape::KindInto;
            e.kind = otherKind;
            e.into = low;
            e.cause = Special::ColorBomb;
            effects.push_back(e);
        } else if (low == Special::Dynamite) {
            e.shape = Effect::Shape::Area;
            // A square of 5 x 5 around the cell the first tile was moved to.
            e.radius = 2;
            e.cause = Special::Dynamite;
            effects.push_back(e);
        } else {
            // Two line bombs cross; a line bomb with dynamite clears three rows and three columns.
            int radius = high == Special::Dynamite ? 1 : 0;
            // The same radius serves both blasts: 0 gives one row and one column, 1 gives three of
            // each.
            e.radius = radius;
            e.shape = Effect::Shape::Rows;
            e.cause = Special::HorizontalBomb;
            effects.push_back(e);
            e.shape = Effect::Shape::Columns;
            e.cause = Special::VerticalBomb;
            effects.push_back(e);
        }
        Cascade(result, {}, std::move(effects));
    } else if (sa == Special::ColorBomb || sb == Special::ColorBomb) {
        Vector2Int bomb = sa == Special::ColorBomb ? move.a : move.b;
        Vector2Int other = bomb == move.a ? move.b : move.a;
        consume(bomb, Special::ColorBomb);
        Effect e;
        e.shape = Effect::Shape::Kind;
        e.at = bomb;
        // Read after the exchange, when the plain tile sits in the bomb's old cell. It has the
        // chosen kind and is cleared with the rest.
        e.kind = _board.At(other).kind;
        e.cause = Special::ColorBomb;
        effects.push_back(e);
        Cascade(result, {}, std::move(effects));
    } else {
        // Both swapped cells are preferred places for a new special.
        Cascade(result, FindMatches(_board, {move.b, move.a}), {});
    }
    Settle(result);
    return result;
}

// Sets off the blast of a special at a cell without placing one there. No move is spent, but
// Settle runs as after a swap, so a booster can win the level.
SwapResult Game::UseBooster(Special booster, Vector2Int cell) {
    SwapResult result;
    result.move = {cell, cell};
    result.result = _result;
    if (_result != GameResult::Playing || !_board.Playable(cell) || booster == Special::None) return result;
    const Cell& target = _board.At(cell);
    // A colour bomb needs a kind to clear, so empty cells, crates and colour bombs are refused.
    // Other boosters may target them.
    if (booster == Special::ColorBomb && (!target.HasTile() || target.kind == TileKind::None)) return result;
    Effect e = BlastOf(booster, cell, target.kind);
    result.accepted = true;
    Cascade(result, {}, {e});
    Settle(result);
    return result;
}

// Puts a kept play back in place of the fresh one. The checks come before the first assignment, so
// a false return leaves the current play untouched.
bool Game::Resume(const Board& board, int movesLeft, const std::vector<int>& goalCounts, bool continued) {
    if (board.Width() != _level.board.Width() || board.Height() != _level.board.Height() ||
        goalCounts.size() != _goals.size() || movesLeft < 0)
        return false;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            if (board.At({x, y}).hole != _level.board.At({x, y}).hole) return false;
    for (int count : goalCounts)
        if (count < 0) return false;
    _board = board;
    _movesLeft = movesLeft;
    for (size_t i = 0; i < _goals.size(); ++i) _goals[i].count = goalCounts[i];
    _continued = continued;
    const bool allMet = std::all_of(_goals.begin(), _goals.end(), [](const Goal& g) { return g.Met(); });
    // Worked out anew from goals and moves. A play kept with no moves and an open goal comes back
    // as Lost, and Continue can then extend it.
    _result = allMet ? GameResult::Won : _movesLeft <= 0 ? GameResult::Lost : GameResult::Playing;
    if (_result == GameResult::Playing && (HasMatch(_board) || !FindValidSwap(_board))) Reshuffle();
    return true;
}

// Works only on a lost play and gives more moves on the same board. The mark it sets holds Stars
// at one from here on.
bool Game::Continue() {
    if (_result != GameResult::Lost) return false;
    _movesLeft += CONTINUE_MOVES;
    _continued = true;
    _result = GameResult::Playing;
    // A losing action ends without the search for a valid swap, so the board may be stuck at this
    // point.
    if (!FindValidSwap(_board)) Reshuffle();
    return true;
}

} // namespace wildmend::match3
