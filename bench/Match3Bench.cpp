// The tile-matching model on a full 9 x 9 board: finding every match, resolving
// one cascade step, and the valid-swap search behind the hint and the no-move
// check. Target for each: well under 0.1 ms.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "match3/model/Game.h"

namespace {

using namespace wildmend::match3;

// Six kinds laid so that no line stands: each row is the one above moved two along.
Board CalmBoard() {
    Board board(Board::MAX_SIDE, Board::MAX_SIDE);
    for (int y = 0; y < Board::MAX_SIDE; ++y)
        for (int x = 0; x < Board::MAX_SIDE; ++x) board.At({x, y}).kind = TILE_KINDS[(x + 2 * y) % TILE_KIND_COUNT];
    return board;
}

// A calm board with a line of five, a line of four, an L and two plain lines.
Board BusyBoard() {
    Board board = CalmBoard();
    for (int x = 0; x < 5; ++x) board.At({x, 8}).kind = TileKind::Paw;
    for (int y = 0; y < 4; ++y) board.At({8, y}).kind = TileKind::Leaf;
    for (int i = 0; i < 3; ++i) {
        board.At({4 + i, 4}).kind = TileKind::Bone;
        board.At({4, 4 + i}).kind = TileKind::Bone;
        board.At({i, 1}).kind = TileKind::Fish;
        board.At({2, 3 + i}).kind = TileKind::Acorn;
    }
    board.At({1, 6}).special = Special::HorizontalBomb;
    return board;
}

Level FullLevel() {
    Level level;
    level.board = Board(Board::MAX_SIDE, Board::MAX_SIDE);
    level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    level.moves = 20;
    level.goals = {Goal{GoalType::Collect, TileKind::Paw, 50, 0}};
    return level;
}

void BM_Match3FindMatches(benchmark::State& state) {
    Board board = BusyBoard();
    for (auto _ : state) benchmark::DoNotOptimize(FindMatches(board));
}
BENCHMARK(BM_Match3FindMatches);

// Finding the matches and resolving them as one step: clears, the bomb they set
// off, falls and refills. Includes copying the play, a small part.
void BM_Match3ResolveOneStep(benchmark::State& state) {
    engine::Random::InitState(1);
    Game game(FullLevel());
    game.SetBoard(BusyBoard());
    for (auto _ : state) {
        Game play = game;
        benchmark::DoNotOptimize(play.ResolveMatches());
    }
}
BENCHMARK(BM_Match3ResolveOneStep);

// The first valid swap (the hint) and every valid swap, on a board with none:
// the whole board searched.
void BM_Match3FindValidSwapNone(benchmark::State& state) {
    Board board = CalmBoard();
    for (auto _ : state) benchmark::DoNotOptimize(FindValidSwap(board));
}
BENCHMARK(BM_Match3FindValidSwapNone);

void BM_Match3FindAllValidSwaps(benchmark::State& state) {
    engine::Random::InitState(1);
    Game game(FullLevel());
    Board board = game.GetBoard();
    for (auto _ : state) benchmark::DoNotOptimize(FindValidSwaps(board));
}
BENCHMARK(BM_Match3FindAllValidSwaps);

} // namespace
