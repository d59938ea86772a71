/*
 * Builds game events with few or no arguments and checks the field values a handler would then
 * read.
 */
#include "foundation/GameEvents.h"

#include <gtest/gtest.h>

namespace wildmend {
namespace {

TEST(GameEventsTest, FieldsTheRaiserLeavesKeepTheirDefaults) {
    // A location the raiser leaves out reads as -1, not 0, so zero-initialising the field would
    // break this.
    EXPECT_EQ(RcDragNewLocationEvent().Location, static_cast<AnimalLocation>(-1));
    EXPECT_EQ(RcDroppedAnimalEvent().Location, static_cast<AnimalLocation>(-1));
    EXPECT_TRUE(RcRescueVehicleStartedEvent().IsStartEvent);
    // Passing an argument, even null, must not change the default of the start flag.
    EXPECT_TRUE(RcRescueVehicleStartedEvent(nullptr).IsStartEvent);
    EXPECT_FALSE(RcRecoveryEvent().IsStartEvent);
    EXPECT_EQ(GoToMapEvent().Animal, nullptr);
    EXPECT_EQ(PlayerGoldUpdated().AddedAmount, 0);
    GoalItemCollectedEvent goal;
    EXPECT_FALSE(goal.Brick);
    EXPECT_EQ(goal.Coords, engine::Vector2Int(0, 0));
    MergeBrickEvent merge(nullptr, {2, 3}, {1.5f, -2.0f});
    EXPECT_EQ(merge.Coords, engine::Vector2Int(2, 3));
    EXPECT_EQ(merge.Position, engine::Vector2(1.5f, -2.0f));
    EXPECT_EQ(PlayerGoldUpdated(-40).AddedAmount, -40);
}

} // namespace
} // namespace wildmend
