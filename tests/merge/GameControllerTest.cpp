#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "merge/MergeController.h"
#include "merge/records/GameState.h"
#include "merge/MergeWorld.h"

namespace wildmend::testing {
namespace {

using GameControllerTest = MergeWorld;

TEST_F(GameControllerTest, TwoMergesInARow) {
    EnterMergeGame();
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {1, 2}, {1, 3}})
        Open(r, c);
    StepSeconds(0.5);
    Drag(Brick(2, 2), Brick(2, 3));
    ASSERT_NE(BrickAt(2, 3), nullptr);
    EXPECT_EQ(BrickAt(2, 3)->Level(), 1);
    StepSeconds(0.2);
    Drag(Brick(1, 2), Brick(1, 3));
    ASSERT_NE(BrickAt(1, 3), nullptr);
    EXPECT_EQ(BrickAt(1, 3)->Level(), 1);
}

} // namespace
} // namespace wildmend::testing
