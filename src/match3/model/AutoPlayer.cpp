/*
 * Picks swaps for a simulated player and plays whole levels with them. PlayLevel seeds the
 * generator, builds a Game and asks ChooseMove for a swap until the game ends; the greedy style
 * goes through BestMoves, which rates each valid swap with Score and keeps the top ones.
 */
#include "match3/model/AutoPlayer.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace wildmend::match3 {

namespace {

int SpecialWorth(Special special) {
    switch (special) {
    case Special::HorizontalBomb:
    case Special::VerticalBomb:
        return 6;
    case Special::Dynamite:
        return 8;
    case Special::ColorBomb:
        return 14;
    default:
        return 0;
    }
}

bool Wants(const std::vector<Goal>& goals, TileKind kind) {
    for (const auto& goal : goals)
        if (goal.type == GoalType::Collect && goal.kind == kind && !goal.Met()) return true;
    return false;
}

// Anything but Crate is taken as Ice, so pass one of these two.
bool WantsBlocker(const std::vector<Goal>& goals, Blocker blocker) {
    for (const auto& goal : goals)
        if (goal.type == (blocker == Blocker::Crate ? GoalType::Crate : GoalType::Ice) && !goal.Met()) return true;
    return false;
}

// Rates a swap on a copy of the board. A match of three plain tiles of an unwanted kind, with no
// blockers near and 5 as the larger y, gives 3 * 4 + 5 / 3 = 13; if a goal wants the kind, it is 9
// * 4 + 1 = 37.
int Score(const Board& start, const std::vector<Goal>& goals, Move move) {
    Board board = start;
    Cell& a = board.At(move.a);
    Cell& b = board.At(move.b);
    if (a.special != Special::None && b.special != Special::None) return 30 + SpecialWorth(a.special) + SpecialWorth(b.special);
    if (a.special == Special::ColorBomb || b.special == Special::ColorBomb) {
        TileKind kind = a.special == Special::ColorBomb ? b.kind : a.kind;
        return 10 + board.Count(kind) * (Wants(goals, kind) ? 3 : 1);
    }
    // Kind and special change places, while a blocker stays with its cell.
    std::swap(a.kind, b.kind);
    std::swap(a.special, b.special);
    bool crates = WantsBlocker(goals, Blocker::Crate), ice = WantsBlocker(goals, Blocker::Ice);
    int score = 0;
    for (const auto& group : FindMatches(board, {move.b, move.a})) {
        int each = Wants(goals, group.kind) ? 3 : 1;
        for (Vector2Int c : group.cells) {
            const Cell& cell = board.At(c);
            score += each + SpecialWorth(cell.special);
            if (ice && cell.blocker == Blocker::Ice) score += 4;
            if (crates)
                for (Vector2Int dir : {Vector2Int::right, Vector2Int::left, Vector2Int{0, 1}, Vector2Int{0, -1}})
                    if (board.Inside(c + dir) && board.At(c + dir).IsCrate()) score += 4;
        }
        score += SpecialWorth(group.creates);
    }
    // Lower clears leave more to fall, so more chances of a cascade.
    return score * 4 + std::max(move.a.y, move.b.y) / 3;
}

} // namespace

std::vector<Move> BestMoves(const Board& board, const std::vector<Goal>& goals) {
    std::vector<Move> best;
    int bestScore = -1;
    for (Move move : FindValidSwaps(board)) {
        int score = Score(board, goals, move);
        // The start value of -1 lets the first swap in. Scores of 13, 37 and 37 leave the two
        // moves with 37.
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best.push_back(move);
    }
    return best;
}

std::optional<Move> ChooseMove(const Game& game, PlayStyle style) {
    if (style == PlayStyle::Random) {
        auto moves = FindValidSwaps(game.GetBoard());
        if (moves.empty()) return std::nullopt;
        return moves[engine::Random::Range(0, static_cast<int>(moves.size()))];
    }
    auto best = BestMoves(game.GetBoard(), game.Goals());
    if (best.empty()) return std::nullopt;
    return best[engine::Random::Range(0, static_cast<int>(best.size()))];
}

PlayOutcome PlayLevel(const Level& level, uint64_t seed, PlayStyle style) {
    // Seeded before the Game is built, so that draws from this generator during its construction
    // repeat too.
    engine::Random::InitState(seed);
    Game game(level);
    while (game.Result() == GameResult::Playing) {
        auto move = ChooseMove(game, style);
        // With no swap left, or one refused, the loop ends and the outcome can still say Playing.
        if (!move || !game.Swap(*move).accepted) break;
    }
    return {game.Result(), game.MovesLeft(), game.Stars()};
}

} // namespace wildmend::match3
