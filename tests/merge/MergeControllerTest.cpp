/*
 * Drives the shared MergeController through preset lookup, the highest open level, random boxes,
 * purchases and rewards. The fixture swaps in a new instance before a test body runs and resets it
 * afterwards, so levels and prices set by one test do not reach the next. Outcomes are read from
 * return values, from events collected in local vectors, and from captured log lines where input
 * is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "merge/MergeController.h"
#include "merge/records/GameState.h"

namespace wildmend {
namespace {

class MergeControllerTest : public ::testing::Test {
protected:
    // Runs after the presets member is built, because the fixture is constructed before SetUp. The
    // fixed seed makes the random draws below repeat from run to run.
    void SetUp() override { engine::Random::InitState(99); }
    void TearDown() override { MergeController::ResetInstance(); }
    // A fresh controller for each test.
    MergeController& presets = (MergeController::ResetInstance(), MergeController::Instance());
};

TEST_F(MergeControllerTest, TheShippedCollectionHoldsTheElevenItemsInOrderWithTheirPictures) {
    std::vector<std::string> icons;
    for (const auto& preset : presets.GetPresets()) {
        EXPECT_TRUE(preset.Icon.IsValid()) << preset.Icon.Name();
        EXPECT_GT(preset.RawPrice, 0);
        // "Title" is what the parser fills in when an entry has none, so this catches a shipped
        // entry without its own title.
        EXPECT_NE(preset.Title, "Title");
        icons.push_back(preset.Icon.Name());
    }
    EXPECT_THAT(icons, ::testing::ElementsAre("Bandage", "Scissors", "Stethoscope", "Pills", "Injection",
                                              "Clipboard", "Thermometer", "Medicine", "XRay", "HeartMonitor",
                                              "DripFeeder"));
    EXPECT_TRUE(presets.DefaultBox().IsValid());
    EXPECT_TRUE(presets.RandomBox().IsValid());
    EXPECT_NE(presets.DefaultBox(), presets.RandomBox());
}

TEST_F(MergeControllerTest, BadPresetEntriesAreSkippedWithAnErrorLine) {
    engine::LogCapture log;
    auto parsed = MergeController::ParseCollection(nlohmann::ordered_json::parse(
        R"({"objects":[{"Icon":"Bandage","RawPrice":5},7,{"Icon":3,"RawPrice":1},{"Icon":"Pills","RawPrice":-1},
            {"Icon":"Pills","RawPrice":"ten"},{"Icon":"Pills","RawPrice":1.5e300}]})"));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].Title, "Title");
    // The five are a bare number, a numeric Icon, a price of -1, a price given as text, and
    // 1.5e300, which no 64-bit integer can hold.
    EXPECT_EQ(log.Count("skipped"), 5);
    // An array at the top instead of an object gives an empty list.
    EXPECT_TRUE(MergeController::ParseCollection(nlohmann::ordered_json::array()).empty());
}

TEST_F(MergeControllerTest, OutOfRangeLevelsAreLoggedAndGiveNoPreset) {
    engine::LogCapture log;
    EXPECT_EQ(presets.GetPresset(-1), nullptr);
    // Lookup counts from 0, so eleven presets end at index 10 and 11 is the first one past the
    // end.
    EXPECT_EQ(presets.GetPresset(11), nullptr);
    EXPECT_EQ(log.Count("no preset for level"), 2);
    EXPECT_NE(presets.GetPresset(10), nullptr);
}

TEST_F(MergeControllerTest, TheHighestLevelIsClampedAndAnnouncedOnlyWhenItGrows) {
    std::vector<std::pair<bool, int>> heard;
    MergeController::UnlockedNewLevel().AddListener([&](bool value, int level) { heard.push_back({value, level}); });
    presets.SetMaxOpenLevel(40);
    EXPECT_EQ(presets.MaxOpenLevel(), 11);
    presets.SetMaxOpenLevel(-3);
    EXPECT_EQ(presets.MaxOpenLevel(), 0);
    presets.UpdateMaxOpenLevel(2);
    presets.UpdateMaxOpenLevel(2);
    presets.UpdateMaxOpenLevel(1);
    presets.UpdateMaxOpenLevel(3);
    // Starting from 0, the step to 2 is heard, the repeated 2 and the lower 1 are silent, and 3 is
    // heard. The two SetMaxOpenLevel calls announced nothing, although 40 raised the level to 11.
    EXPECT_THAT(heard, ::testing::ElementsAre(std::pair{true, 2}, std::pair{true, 3}));
}

TEST_F(MergeControllerTest, RandomBoxesHoldALevelAtLeastTwoBelowTheHighestAndNeverDrawFromAnEmptyRange) {
    auto draw = [&](float probability) {
        // Starts at a level no case expects, so a draw that left it untouched would show up as 5.
        int level = 5;
        BrickType type = BrickType::Default;
        presets.CheckForRandomPreset(probability, level, type);
        return std::pair{level, type};
    };
    // The top of the range is the highest level minus two, which is 0 or less here while the
    // lowest drawable level is 1. Even a probability of 1 then gives level 0 and the default type.
    for (int maxLevel : {0, 1, 2}) {
        presets.SetMaxOpenLevel(maxLevel);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(draw(1), std::pair(0, BrickType::Default)) << maxLevel;
    }
    presets.SetMaxOpenLevel(5);
    std::set<int> levels;
    for (int i = 0; i < 200; ++i) {
        auto [level, type] = draw(1);
        EXPECT_EQ(type, BrickType::Random);
        levels.insert(level);
        EXPECT_EQ(draw(0), std::pair(0, BrickType::Default));
    }
    // With a highest level of 5 the range is 1 to 5 - 2 = 3, and 200 draws are ample to meet all
    // three.
    EXPECT_THAT(levels, ::testing::ElementsAre(1, 2, 3));
}

TEST_F(MergeControllerTest, PricesRiseByTheFactorAfterTheSecondPurchaseAndResetToTheRawPrice) {
    // Must be a reference into the controller's own list: a preset from elsewhere is refused, as
    // the end of this test shows.
    MergePreset& bandage = *presets.GetPresset(0);
    bandage.RawPrice = 100;
    std::vector<int> told;
    MergeController::Purchased().AddListener([&](int level, BrickType type) {
        EXPECT_EQ(type, BrickType::Default);
        told.push_back(level);
    });
    std::vector<int64_t> paid;
    for (int i = 0; i < 6; ++i) {
        paid.push_back(bandage.Price());
        presets.OnPurchaseCompleted(bandage);
    }
    // The factor is 1.2: 120 and 144 are exact, 172.8 becomes 173, and 173 x 1.2 = 207.6 becomes
    // 208.
    EXPECT_THAT(paid, ::testing::ElementsAre(100, 100, 120, 144, 173, 208));
    EXPECT_EQ(told.size(), 6u);
    // A temporary state is enough, because the reset travels through an event shared by all
    // GameState objects.
    GameState().ResetState();
    EXPECT_EQ(bandage.Price(), 100) << "a new game resets the prices through the state";

    engine::LogCapture log;
    MergePreset stranger;
    presets.OnPurchaseCompleted(stranger);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not in the list"));
    EXPECT_EQ(told.size(), 6u);
}

TEST_F(MergeControllerTest, ARewardIsRefusedUntilALevelCanBeDrawn) {
    std::vector<std::pair<int, BrickType>> heard;
    MergeController::RewardUsed().AddListener([&](int level, BrickType type) { heard.push_back({level, type}); });
    for (int maxLevel : {0, 1, 2}) {
        presets.SetMaxOpenLevel(maxLevel);
        EXPECT_FALSE(presets.CanOfferReward());
        EXPECT_FALSE(presets.OnRewardUsed());
    }
    EXPECT_TRUE(heard.empty());
    // 3 is the smallest highest level that leaves something to draw, and 3 - 2 = 1 makes level 1
    // the sole outcome.
    presets.SetMaxOpenLevel(3);
    EXPECT_TRUE(presets.OnRewardUsed());
    EXPECT_THAT(heard, ::testing::ElementsAre(std::pair{1, BrickType::Rewarded}));
}

} // namespace
} // namespace wildmend
