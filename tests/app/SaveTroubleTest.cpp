// A disk that fails under the running game: the player is told once, in the
// game's message popup, and nothing of the session is lost.
#include <gtest/gtest.h>

#include "app/SaveNotice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "support/FullDisk.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

class SaveTroubleTest : public GameFixture {
protected:
    // The game runs without a display, so the tests read the popup and the map from scene objects
    // and dumps, not from a picture.
    void SetUp() override { BootGame({.WithDisplay = false}); }

    void OpenMap() {
        // The qualified name reaches the fixture's own helper, since the unqualified one would
        // call this function again without end.
        GameFixture::OpenMap();
        // The map's start-up commits (the new animals), and then it is said.
        RunUntil([this] { return Shown() > 0; }, 10, "the notice");
        StepSeconds(1);
    }
    // Waits for animal 0 to get its marker, then taps it. The ASSERT macros need a function
    // returning void, and a failed one leaves this helper, not the test that called it.
    void SendForTheFirstAnimal() {
        RunUntil(
            [this] {
                const Json map = Dump("map");
                for (const Json& marker : map["markers"])
                    if (marker["animal"] == 0) return true;
                return false;
            },
            10, "the first marker");
        ASSERT_TRUE(Tap("AnimalMarker0"));
        ASSERT_EQ(Dump("animals")[0]["Status"], "WaitingRescue");
    }
    int Shown() { return GetEngine().GetSystem<SaveNotice>()->Shown(); }
    // A hidden popup counts as no message, even if its object still holds the old text.
    std::string MessageTitle() {
        engine::SceneObject* popup = Find("MessagePopup");
        engine::SceneObject* title = popup && popup->ActiveInHierarchy() ? popup->FindDeep("Title") : nullptr;
        return title ? title->GetComponent<engine::Text>()->GetText() : "";
    }
};

TEST_F(SaveTroubleTest, AFullDiskIsToldOnceAndTheSessionIsWrittenWhenThereIsRoomAgain) {
    engine::LogCapture log;
    Json sent;
    {
        // The failure lasts as long as this object, so the closing brace of the block is the
        // moment the disk has room again.
        FullDisk full(0);
        OpenMap(); // its start-up commits
        EXPECT_EQ(Shown(), 1);
        EXPECT_EQ(MessageTitle(), "Cannot save");
        ASSERT_TRUE(Tap("MessageOk"));
        StepSeconds(1);
        EXPECT_EQ(MessageTitle(), "");
        SendForTheFirstAnimal();
        // Three retry periods pass with the disk still full, so a notice or log line repeated per
        // attempt would show up in the counts below.
        StepSeconds(3 * SaveNotice::RETRY_SECONDS); // the retries fail too
        EXPECT_EQ(Shown(), 1) << "said once";
        EXPECT_EQ(log.Count("Prefs: cannot save to"), 1);
        sent = Dump("animals")[0];
        ASSERT_EQ(sent["Status"], "WaitingRescue");
    }
    // Half a second more than one period, so the next retry has fallen due wherever in its period
    // the disk recovered.
    StepSeconds(SaveNotice::RETRY_SECONDS + 0.5);
    EXPECT_EQ(log.Count("Prefs: saving to"), 1) << "one line when it works again";
    EXPECT_FALSE(engine::Prefs::Current()->HasUnsaved());
    // A kill gives no chance to save on the way out, so the status found afterwards can come only
    // from what was already written.
    KillAndRestartGame();
    EXPECT_EQ(Dump("animals")[0]["Status"], "WaitingRescue") << "written by a retry, not at the shutdown";
}

TEST_F(SaveTroubleTest, ASaveFolderDeletedMidGameIsWrittenAgainAndSaidOnce) {
    RunUntilShown(GameState::MainMenu);
    // The folder goes once the menu is up, so it is lost under a running game and not during the
    // boot.
    std::filesystem::remove_all(DataDir());
    OpenMap();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(MessageTitle(), "Save restored");
    // The file is back before the animal is sent for, so the map's start-up commit is what
    // recreated it.
    ASSERT_TRUE(std::filesystem::exists(DataDir() / "prefs.db"));
    ASSERT_TRUE(Tap("MessageOk"));
    StepSeconds(1);
    SendForTheFirstAnimal();
    EXPECT_EQ(Shown(), 1);
    KillAndRestartGame();
    EXPECT_EQ(Dump("animals")[0]["Status"], "WaitingRescue");
}

} // namespace
} // namespace wildmend::testing
