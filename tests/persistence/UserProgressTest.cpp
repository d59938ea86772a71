/*
 * Checks the saved player progress and the merge boards stored beside it, against an in-memory
 * preference store. The progress object is shared and reads the store when it is first asked for,
 * so tests drop it with ResetCurrent and ask again to act out a new run. Progress setters write
 * through at once, while a board is only cached until it is saved. Text that cannot be read is
 * copied to a key ending in ".corrupt" before play goes on without it.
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
        engine::Prefs::SetCurrent(prefs.get());
        // Drops progress left from earlier use, so the next Current() reads this test's store.
        UserProgress::ResetCurrent();
    }
    void TearDown() override {
        UserProgress::ResetCurrent();
        engine::Prefs::SetCurrent(nullptr);
    }
    // Google Test builds a new fixture object for each test, so each one starts with an empty
    // store.
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
};

TEST_F(UserProgressTest, AnEmptyProgressIsWrittenInFieldOrderAndLogsTheSizeItRead) {
    engine::LogCapture log;
    UserProgress& progress = UserProgress::Current();
    EXPECT_TRUE(log.Contains("UserProgress: read 2 bytes"));
    progress.Save();
    EXPECT_EQ(prefs->GetString("UserProgress"),
              "{\"coins\":0,\"purchasedItems\":[],\"purchaseInProgress\":[],\"currentGameId\":\"\","
              "\"currentThemeId\":\"\"}");

    // Not the text: a record can be megabytes long.
    prefs->SetString("UserProgress", R"({"coins":1,"currentThemeId":")" + std::string(100000, 'x') + "\"}");
    // Without the reset, Current() would hand back the object already loaded and the new text
    // would not be read.
    UserProgress::ResetCurrent();
    log.Clear();
    UserProgress::Current();
    // 29 characters come before the x's and 2 after them: 29 + 100000 + 2 = 100031.
    EXPECT_TRUE(log.Contains("UserProgress: read 100031 bytes"));
    // A log line holding the record itself would be far longer than this limit.
    for (const auto& line : log.Lines()) EXPECT_LT(line.Text.size(), 200u);
}

TEST_F(UserProgressTest, ChangesAreSavedAtOnceToldAndReadBackByTheNextRun) {
    UserProgress& progress = UserProgress::Current();
    int told = 0;
    progress.ProgressUpdate.AddListener([&] { ++told; });
    // The value is 4294967303, that is 2^32 + 7, and its low 32 bits are 7.
    progress.SetCoins(int64_t{1} << 32 | 7); // wraps to the low 32 bits
    progress.SetCurrentGameId("MergeGame1");
    progress.SetCurrentThemeId("Dark");
    // Buying the same item twice keeps two entries and notifies twice; the list is not a set.
    progress.OnItemPurchased("a");
    progress.OnItemPurchased("a");
    progress.SetItemPurchaseProgress("x", 1);
    progress.SetItemPurchaseProgress("y", 5);
    // Updating an item replaces its entry and moves it to the end, which is why y comes before x
    // below.
    progress.SetItemPurchaseProgress("x", 2);
    // One notification for each of the eight setter calls above, the repeated purchase included.
    EXPECT_EQ(told, 8);
    EXPECT_EQ(progress.Coins(), 7);
    EXPECT_THAT(progress.PurchasedItems(), ::testing::ElementsAre("a", "a"));
    EXPECT_THAT(progress.PurchaseInProgress(),
                ::testing::ElementsAre(UserProgress::PurchaseProgress{"y", 5}, UserProgress::PurchaseProgress{"x", 2}));
    // An item with no entry reads as 0, not as an error.
    EXPECT_EQ(progress.GetItemPurchaseProgress("never"), 0);
    EXPECT_TRUE(progress.IsItemPurchased("a"));
    EXPECT_FALSE(progress.IsItemPurchased("b"));

    // Save() was not called, so whatever the new object holds was written by the setters
    // themselves.
    UserProgress::ResetCurrent();
    UserProgress& again = UserProgress::Current();
    EXPECT_EQ(again.ToJson(), prefs->GetString("UserProgress"));
    EXPECT_EQ(again.Coins(), 7);
    EXPECT_EQ(again.CurrentGameId(), "MergeGame1");
    EXPECT_EQ(again.GetItemPurchaseProgress("x"), 2);
}

TEST_F(UserProgressTest, UnreadableProgressIsKeptAsideAndAFreshOneStarts) {
    // The cases run from broken syntax and a wrong root type to wrongly typed fields and elements.
    // 1e400 is valid JSON but too large for a double, and the last case is well formed but names a
    // game id that is not a board key.
    for (const char* bad : {"{coins", "[1,2]", "{\"coins\":\"many\"}", "{\"coins\":1e400}",
                            "{\"purchasedItems\":[1]}", "{\"purchaseInProgress\":[{\"item\":1}]}",
                            "{\"currentGameId\":7}", "{\"currentGameId\":\"num_coins\"}"}) {
        prefs->SetString("UserProgress", bad);
        UserProgress::ResetCurrent();
        engine::LogCapture log;
        UserProgress& progress = UserProgress::Current();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read")) << bad;
        // Each pass overwrites the copy set aside by the pass before, so it holds the latest bad
        // text.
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
    progress.SetGameState("MergeGame2", state);
    // Setting a state only caches it; the store changes when SaveGameState is called.
    EXPECT_FALSE(prefs->HasKey("MergeGame2"));
    progress.SaveGameState("MergeGame2");
    EXPECT_EQ(prefs->GetString("MergeGame2"), state->ToJson());
    EXPECT_EQ(progress.GetGameState("MergeGame2"), state) << "the same object is handed out";

    // The reset empties the cache too, so this state has to be parsed from the stored text.
    UserProgress::ResetCurrent();
    auto read = UserProgress::Current().GetGameState("MergeGame2");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->score, 5);
}

TEST_F(UserProgressTest, AnUnreadableBoardIsKeptAsideAndGivesNoState) {
    prefs->SetString("MergeGame2", "{\"bricks\":\"lots\"}");
    engine::LogCapture log;
    EXPECT_EQ(UserProgress::Current().GetGameState("MergeGame2"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"MergeGame2\" cannot be read"));
    EXPECT_EQ(prefs->GetString("MergeGame2.corrupt"), "{\"bricks\":\"lots\"}");
    // The bad text is moved, not just copied, so a later read finds no board instead of failing on
    // it again.
    EXPECT_FALSE(prefs->HasKey("MergeGame2"));
}

TEST_F(UserProgressTest, OnlyTheBoardsOwnKeysAreReadWrittenOrDeletedAsBoards) {
    struct Case {
        const char* Id;
        bool Board;
    };
    // A board key is "MergeGame" and a number with no leading zero and nothing after it. Nine
    // digits are accepted and ten refused.
    for (auto [id, board] : {Case{"MergeGame1", true}, Case{"MergeGame123456789", true}, Case{"MergeGame", false},
                             Case{"MergeGame01", false}, Case{"MergeGame1x", false}, Case{"num_coins", false},
                             Case{"MergeGame1234567890", false}, Case{"", false}})
        EXPECT_EQ(UserProgress::IsBoardKey(id), board) << id;

    // Another record's key: neither read (and set aside) nor overwritten.
    prefs->SetInt("num_coins", 850);
    UserProgress& progress = UserProgress::Current();
    EXPECT_EQ(progress.GetGameState("num_coins"), nullptr);
    // Even with a state handed in under this key, saving must leave the stored 850 alone.
    progress.SetGameState("num_coins", std::make_shared<GameState>());
    progress.SaveGameState("num_coins");
    EXPECT_EQ(prefs->GetInt("num_coins"), 850);
    EXPECT_FALSE(prefs->HasKey("num_coins.corrupt"));
}

TEST_F(UserProgressTest, ClearStateResetsAndSavesTheCurrentGameOrWarnsWithoutOne) {
    UserProgress& progress = UserProgress::Current();
    {
        engine::LogCapture log;
        // No current game has been chosen yet, so there is no board to clear and a warning is
        // logged instead.
        progress.ClearState();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no merge game state"));
    }
    auto state = std::make_shared<GameState>();
    state->score = 8;
    state->topScore = 9;
    state->bricks = {BrickState(0, true, 0)};
    progress.SetGameState("MergeGame2", state);
    // ClearState takes no id and works on the current game, so both the cached state and this id
    // must be set first.
    progress.SetCurrentGameId("MergeGame2");
    progress.ClearState();
    // The cached object is reset in place, so the test's own pointer sees the change.
    EXPECT_EQ(state->score, 0);
    EXPECT_TRUE(state->bricks.empty());
    // No separate save was asked for, so the stored text shows that ClearState wrote the board
    // itself.
    EXPECT_EQ(prefs->GetString("MergeGame2"), state->ToJson());
}

} // namespace
} // namespace wildmend
