#pragma once
// One play of a level: the board, moves left, goals and result. Every draw
// comes from engine::Random, so a seed repeats a play exactly.
#include <optional>
#include <vector>

#include "match3/model/Level.h"
#include "match3/model/Steps.h"

namespace wildmend::match3 {

inline constexpr int CONTINUE_MOVES = 5;

class Game {
public:
    // Draws the random tiles without a ready-made match and with a move to make.
    explicit Game(Level level);

    const Level& GetLevel() const { return _level; }
    const Board& GetBoard() const { return _board; }
    const std::vector<Goal>& Goals() const { return _goals; }
    int MovesLeft() const { return _movesLeft; }
    GameResult Result() const { return _result; }
    // 1 to 3 once won (1 after a continue), else 0.
    int Stars() const;
    bool Continued() const { return _continued; }

    // Swaps two neighbouring tiles. Costs a move when accepted.
    SwapResult Swap(Move move);
    SwapResult Swap(Vector2Int a, Vector2Int b) { return Swap(Move{a, b}); }
    // Sets a booster off at a cell; costs no move. ColorBomb needs a tile of a kind there.
    SwapResult UseBooster(Special booster, Vector2Int cell);
    // After a loss: five more moves and play goes on. False when not lost.
    bool Continue();

    // A valid swap for the hint, if any.
    std::optional<Move> Hint() const { return FindValidSwap(_board); }

    // Puts back a play as it was kept: the board at rest, the moves left, each
    // goal's count and whether it was continued; the result follows from them.
    // False, changing nothing, when they do not fit this level.
    bool Resume(const Board& board, int movesLeft, const std::vector<int>& goalCounts, bool continued);

    // For tests and tools: replaces the board as it stands.
    void SetBoard(const Board& board) { _board = board; }
    // Moves the tiles around until no match is ready and a swap is valid.
    Shuffle Reshuffle();
    // Clears the matches standing on the board as one step, falls and new
    // tiles included; an empty step when there are none.
    CascadeStep ResolveMatches();

private:
    struct Effect;
    // The blast of a special (or booster) at a cell; a colour bomb's takes the given kind.
    static Effect BlastOf(Special special, Vector2Int at, TileKind kind);
    CascadeStep ResolveStep(const std::vector<MatchGroup>& groups, std::vector<Effect> effects,
                            std::vector<Vector2Int>& moved);
    void Cascade(SwapResult& result, std::vector<MatchGroup> groups, std::vector<Effect> effects);
    void Settle(SwapResult& result);
    TileKind DrawKind();
    void Fill();

    Level _level;
    Board _board;
    std::vector<Goal> _goals;
    int _movesLeft = 0;
    GameResult _result = GameResult::Playing;
    bool _continued = false;
};

} // namespace wildmend::match3
