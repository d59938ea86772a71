#pragma once
// A simple automatic player, to measure how hard the levels are: it looks at
// the first clear of each valid swap (never at the tiles still to drop in) and
// picks the one that helps its goals most.
#include <optional>
#include <vector>

#include "match3/model/Game.h"

namespace wildmend::match3 {

enum class PlayStyle {
    Greedy, // the best first clear for the goals, ties at random
    Random, // any valid swap
};

// The swap the player makes now; nothing when the board has none.
std::optional<Move> ChooseMove(const Game& game, PlayStyle style);
// The valid swaps whose first clear helps these goals most (all equally good);
// empty when the board has none. For players that break ties their own way.
std::vector<Move> BestMoves(const Board& board, const std::vector<Goal>& goals);

struct PlayOutcome {
    GameResult result = GameResult::Playing;
    int movesLeft = 0;
    int stars = 0;
};

// Plays a level from a seed to its end, without boosters or continues.
PlayOutcome PlayLevel(const Level& level, uint64_t seed, PlayStyle style);

} // namespace wildmend::match3
