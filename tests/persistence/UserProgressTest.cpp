/*
 * Checks the saved progress and the per-game boards against an in-memory preference store.
 * UserProgress is a shared instance that loads from the current store when first asked for, so
 * ResetCurrent followed by Current stands for a restart. Progress changes are written at once
 * under one key, while a board is cached under its own id and written on request. Text that cannot
 * be parsed is moved to a key ending in ".corrupt" and the game carries on without it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/UserProgress.h"

namespace wildmend {
namespace {

class UserProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is set before the reset, so an instance made from here on reads this test's
        // store. TearDown drops the instance first, while the store is still current.
        engine::Prefs::SetCurrent(prefs.get());
        UserProgress::ResetCurrent();
    }
    void TearDown() override {
        UserProgress::ResetCurrent();
        engine::Prefs::SetCurrent(nullptr);
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's keys.
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
};

TEST_F(UserProgressTest, AnEmptyProgressIsWrittenInFieldOrderAndLogsWhatItRead) {
    // The capture has to exist before the first call to Current, since that call does the reading
    // and logging.
    engine::LogCapture log;
    UserProgress& progress = UserProgress::Current();
    EXPECT_TRUE(log.Contains("UserProgress : {}"));
    progress.Save();
    EXPECT_EQ(prefs->GetString("UserProgress"),
              "{\"coins\":0,\"purchasedItems\":[],\"purchaseInProgress\":[],\"currentGameId\":\"\","
              "\"currentThemeId\":\"\"}");
}

TEST_F(UserProgressTest, ChangesAreSavedAtOnceToldAndReadBackByTheNextRun) {
    UserProgress& progress = UserProgress::Current();
    int told = 0;
    progress.ProgressUpdate.AddListener([&] { ++told; });
    // The shift binds tighter than the or, so the value is 2^32 + 7, whose low 32 bits are 7.
    progress.SetCoins(int64_t{1} << 32 | 7); // wraps to the low 32 bits
    progress.SetCurrentGameId("MergeGame1");
    progress.SetCurrentThemeId("Dark");
    progress.OnItemPurchased("a");
    progress.OnItemPurchased("a");
    progress.SetItemPurchaseProgress("x", 1);
    progress.SetItemPurchaseProgress("y", 5);
    progress.SetItemPurchaseProgress("x", 2);
    // Three setters, two purchases and three progress updates make eight; the repeated purchase of
    // "a" counts too.
    EXPECT_EQ(told, 8);
    EXPECT_EQ(progress.Coins(), 7);
    EXPECT_THAT(progress.PurchasedItems(), ::testing::ElementsAre("a", "a"));
    // Updating an item moves it to the end: [x1], then [x1, y5], then [y5, x2].
    EXPECT_THAT(progress.PurchaseInProgress(),
                ::testing::ElementsAre(UserProgress::PurchaseProgress{"y", 5}, UserProgress::PurchaseProgress{"x", 2}));
    EXPECT_EQ(progress.GetItemPurchaseProgress("never"), 0);
    EXPECT_TRUE(progress.IsItemPurchased("a"));
    EXPECT_FALSE(progress.IsItemPurchased("b"));

    // The next Current builds its state from the stored text, so the checks below cover the
    // reading side as well.
    UserProgress::ResetCurrent();
    UserProgress& again = UserProgress::Current();
    EXPECT_EQ(again.ToJson(), prefs->GetString("UserProgress"));
    EXPECT_EQ(again.Coins(), 7);
    EXPECT_EQ(again.CurrentGameId(), "MergeGame1");
    EXPECT_EQ(again.GetItemPurchaseProgress("x"), 2);
}

TEST_F(UserProgressTest, UnreadableProgressIsKeptAsideAndAFreshOneStarts) {
    // The texts cover broken syntax, a root that is no object, wrong value and element types, and
    // 1e400, which is beyond the range of a double.
    for (const char* bad : {"{coins", "[1,2]", "{\"coins\":\"many\"}", "{\"coins\":1e400}",
                            "{\"purchasedItems\":[1]}", "{\"purchaseInProgress\":[{\"item\":1}]}",
                            "{\"currentGameId\":7}"}) {
        prefs->SetString("UserProgress", bad);
        // Without this reset, Current would hand back the instance from the previous round and not
        // look at the bad text.
        UserProgress::ResetCurrent();
        engine::LogCapture log;
        UserProgress& progress = UserProgress::Current();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read")) << bad;
        EXPECT_EQ(prefs->GetString("UserProgress.corrupt"), bad);
        EXPECT_EQ(progress.Coins(), 0) << bad;
    }
}

TEST_F(UserProgressTest, GameStatesAreCachedReadOnFirstAskAndSavedOnlyWhenThere) {
    UserProgress& progress = UserProgress::Current();
    EXPECT_EQ(progress.GetGameState(""), nullptr);
    EXPECT_EQ(progress.GetGameState("none"), nullptr);
    progress.SaveGameState("none");
    EXPECT_FALSE(prefs->HasKey("none")) << "nothing cached, nothing written";

    auto state = std::make_shared<GameState>();
    state->score = 5;
    progress.SetGameState("g", state);
    EXPECT_FALSE(prefs->HasKey("g"));
    progress.SaveGameState("g");
    EXPECT_EQ(prefs->GetString("g"), state->ToJson());
    EXPECT_EQ(progress.GetGameState("g"), state) << "the same object is handed out";

    UserProgress::ResetCurrent();
    // The cache went with the reset, so this is a new object read from the store, and its score is
    // compared rather than its address.
    auto read = UserProgress::Current().GetGameState("g");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->score, 5);
}

TEST_F(UserProgressTest, AnUnreadableBoardIsKeptAsideAndGivesNoState) {
    prefs->SetString("g", "{\"bricks\":\"lots\"}");
    engine::LogCapture log;
    EXPECT_EQ(UserProgress::Current().GetGameState("g"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"g\" cannot be read"));
    EXPECT_EQ(prefs->GetString("g.corrupt"), "{\"bricks\":\"lots\"}");
    // The bad text is moved, not copied, so a later ask finds no board under "g".
    EXPECT_FALSE(prefs->HasKey("g"));
}

TEST_F(UserProgressTest, ClearStateResetsAndSavesTheCurrentGameOrWarnsWithoutOne) {
    UserProgress& progress = UserProgress::Current();
    {
        engine::LogCapture log;
        progress.ClearState();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no merge game state"));
    }
    auto state = std::make_shared<GameState>();
    state->score = 8;
    state->topScore = 9;
    state->bricks = {BrickState(0, true, 0)};
    progress.SetGameState("g", state);
    // ClearState finds its board through the current game id, so both the cached state and the id
    // are needed.
    progress.SetCurrentGameId("g");
    progress.ClearState();
    // The cache shares this object with the test, so the reset shows here without asking for the
    // state again.
    EXPECT_EQ(state->score, 0);
    EXPECT_TRUE(state->bricks.empty());
    EXPECT_EQ(prefs->GetString("g"), state->ToJson());
}

} // namespace
} // namespace wildmend
