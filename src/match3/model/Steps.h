#pragma once
// What a move did, step by step, for the view to animate.
#include <optional>
#include <vector>

#include "match3/model/Board.h"

namespace wildmend::match3 {

enum class GameResult { Playing, Won, Lost };

struct ClearedTile {
    Vector2Int cell;
    TileKind kind = TileKind::None;
    Special special = Special::None; // the tile's own special, which then went off
    Special by = Special::None;      // what cleared it: None for a match, else the blast
};

struct CreatedSpecial {
    Vector2Int cell;
    TileKind kind = TileKind::None;
    Special special = Special::None;
};

struct BlockerHit {
    Vector2Int cell;
    Blocker blocker = Blocker::None;
    int layersLeft = 0; // 0: broken
};

// A tile moving from one cell to another. A new tile starts above the board
// (or above the gap it fills), so its from.y may be negative.
struct TileMove {
    Vector2Int from;
    Vector2Int to;
};

struct NewTile {
    Vector2Int cell;
    TileKind kind = TileKind::None;
    Vector2Int from; // where it drops in from
};

struct GoalChange {
    int goal = 0; // index into the level's goals
    int remaining = 0;
};

// One round of clearing, then falling and filling.
struct CascadeStep {
    std::vector<ClearedTile> cleared;
    std::vector<CreatedSpecial> created;
    std::vector<BlockerHit> blockers;
    std::vector<GoalChange> goals;
    std::vector<TileMove> falls;
    std::vector<NewTile> spawned;
};

// The board had no valid swap left, so its tiles were moved around (and, when
// moving was not enough, given new kinds).
struct Shuffle {
    std::vector<TileMove> moves;
    std::vector<NewTile> recoloured; // cell and new kind; from is the cell
};

struct SwapResult {
    bool accepted = false; // false: nothing changed (a swap without a match swings back)
    Move move;
    std::vector<CascadeStep> steps;
    std::optional<Shuffle> shuffle; // after the last step
    GameResult result = GameResult::Playing;
};

} // namespace wildmend::match3
