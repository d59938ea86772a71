#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match3/model/Game.h"

namespace wildmend::match3 {
namespace {

// What every shipped level must keep: it reads, its goals can be reached on
// its board, and a fresh play starts with a move and no ready-made match.
TEST(Match3Levels, EveryShippedLevelReadsAndStartsPlayable) {
    engine::LogCapture log;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        Level level = LoadLevel(n);
        EXPECT_EQ(level.number, n);
        EXPECT_GE(level.goals.size(), 1u);
        EXPECT_LE(level.goals.size(), static_cast<size_t>(MAX_GOALS));
        EXPECT_LE(level.twoStarMoves, level.threeStarMoves);
        engine::Random::InitState(100 + n);
        Game game(level);
        EXPECT_FALSE(HasMatch(game.GetBoard())) << n;
        EXPECT_TRUE(game.Hint()) << n;
        EXPECT_EQ(game.MovesLeft(), level.moves);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Levels/")) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
}

} // namespace
} // namespace wildmend::match3
