// Progress kept across launches in the real game: the first animal is sent for,
// the game is shut down mid-drive and booted again in the same save folder, then
// killed and left closed until the drive is long over.
#include <gtest/gtest.h>

#include "animals/AnimalManager.h"
#include "animals/records/AnimalDataJson.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/ClockManager.h"
#include "persistence/DataManager.h"
#include "persistence/ResourceManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

class SavedProgressTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }

    // Gives a copy of the marker, or a JSON null while the animal has none, so callers can poll it
    // until the marker appears.
    Json Marker(int id) {
        const Json map = Dump("map");
        for (const Json& marker : map["markers"])
            if (marker["animal"] == id) return marker;
        return nullptr;
    }
};

TEST_F(SavedProgressTest, ADriveGoesOnAcrossAShutDownAndEndsWhileTheGameIsKilledAndClosed) {
    OpenMap();
    RunUntil([this] { return !Marker(0).is_null(); }, 10, "the first marker");
    // Read straight from the store while the game still runs, so the place must have been saved
    // when it was given and not at a shutdown.
    const Json stored = Json::parse(engine::Prefs::Current()->GetString(DataManager::AnimalKey(0)));
    EXPECT_GE(Dump("animals")[0]["MapLocation"], 0);
    EXPECT_EQ(stored["MapLocation"], Dump("animals")[0]["MapLocation"]) << "its place is kept at once";
    ASSERT_TRUE(Tap("AnimalMarker0"));
    const Json sent = Dump("animals")[0];
    ASSERT_EQ(sent["Status"], "WaitingRescue");
    // The animal stores the moment its drive ends, not its length. An end 10 seconds after the
    // server's present time gives a drive of 10, so this is worked out right after the tap, before
    // time moves on.
    const double drive = (DateTime::FromIsoString(sent["StatusChangeTime"].get<std::string>())->ToUnixSeconds() -
                          ClockManager::CurrentServerTime().ToUnixSeconds());
    ASSERT_GT(drive, 3.0) << "a drive long enough to stop halfway";
    StepSeconds(drive / 2);
    // Taken in mid-drive, to be compared with the vehicle the restarted game builds from its save.
    const Json halfway = Dump("map")["vehicle"];

    RestartGame();
    // The whole record is compared, the end time of the drive included, before the map is opened
    // and can touch it.
    EXPECT_EQ(Dump("animals")[0], sent) << "the animal as it was, its drive still running";
    OpenMap();
    RunUntil([this] { return !Marker(0).is_null(); }, 2, "the marker again");
    EXPECT_EQ(Marker(0)["state"], "WaitingArrival");
    const Json vehicle = Dump("map")["vehicle"];
    EXPECT_EQ(vehicle["assignedAnimal"], 0);
    // A drive begun afresh would end about half a drive later, so an equal arrival time shows that
    // it was carried on.
    EXPECT_EQ(vehicle["arrivalTime"], halfway["arrivalTime"]) << "the same drive, not a new one";
    EXPECT_EQ(vehicle["travelDistance"], halfway["travelDistance"]);
    EXPECT_FALSE(vehicle["free"]);

    // Killed, and opened again long after the drive has ended.
    engine::LogCapture log;
    // Half of the drive is still to go and the game stays closed for ten whole ones: with a drive
    // of 8 seconds, 4 are left and 80 go by.
    KillAndRestartGame(10 * drive);
    StepFrames(2);
    const Json arrived = Dump("animals")[0];
    // The end of the drive stops the timer but leaves the status alone. That the vehicle has
    // arrived shows in the marker's state on the map, checked below.
    EXPECT_EQ(arrived["Status"], "WaitingRescue");
    EXPECT_FALSE(arrived["StatusTimerActive"]) << "the drive ended at start-up";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Time up for Raccoon: status: WaitingRescue"));
    OpenMap();
    // Indexing a null marker yields null, which differs from the text, so the wait simply goes on
    // until the marker exists.
    RunUntil([this] { return Marker(0)["state"] == "ReadyForRescue"; }, 2, "the vehicle waiting at the animal");
    EXPECT_EQ(Dump("map")["vehicle"]["assignedAnimal"], 0);
    EXPECT_EQ(Dump("animals").size(), 1u) << "no animal made twice";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

// Water, food, the merge level, the first visit and the map's welcome are the
// player's too: a restart and a kill keep them as they were last changed.
TEST_F(SavedProgressTest, ResourcesAndFlagsSurviveARestartAndAKill) {
    OpenMap();
    RunUntil([] { return GameManager::Instance()->OnboardingShown; }, 10, "the welcome");
    // Asks for the instance at each use, because a pointer kept from before a restart would belong
    // to the game that was shut down.
    auto resources = [] { return ResourceManager::Instance(); };
    resources()->AddPlayerWater(25);
    resources()->DeductPlayerFood(5);
    resources()->IncreaseMergeLevel();
    resources()->SetHasPlayerVisitedRescueCentre(true);
    auto expectKept = [&](int water, int food, int level, const char* when) {
        // The values are read once the menu is up, when the new game has loaded them.
        RunUntilShown(GameState::MainMenu);
        EXPECT_EQ(resources()->PlayerWater(), water) << when;
        EXPECT_EQ(resources()->PlayerFood(), food) << when;
        EXPECT_EQ(resources()->PlayerMergeLevel(), level) << when;
        EXPECT_TRUE(resources()->HasPlayerVisitedRescueCentre()) << when;
        EXPECT_TRUE(GameManager::Instance()->OnboardingShown) << when << ": welcomed once";
    };
    RestartGame();
    // Before the changes the player had 50 water, 25 food and level 0: 50 + 25 = 75, 25 - 5 = 20
    // and 0 + 1 = 1.
    expectKept(75, 20, 1, "after a restart");
    resources()->DeductPlayerWater(2);
    resources()->AddPlayerFood(15);
    resources()->IncreaseMergeLevel();
    KillAndRestartGame();
    // Counted on from the first restart: 75 - 2 = 73, 20 + 15 = 35 and 1 + 1 = 2. With no shutdown
    // to save them, these changes had to be written as they were made.
    expectKept(73, 35, 2, "after a kill");
}

TEST_F(SavedProgressTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    // The game lets go of its store first, and the block below closes the test's own handle before
    // the next boot opens the same file.
    ShutDownGame();
    {
        auto prefs = engine::Prefs::Open(DataDir() / "prefs.db");
        // Well-formed JSON, so it is the version that makes the save unreadable and not its
        // syntax.
        prefs->SetString(DataManager::KEY, "{\"Version\":7}");
    }
    engine::LogCapture log;
    BootGame({.WithDisplay = false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"GameData\" cannot be read (version 7"));
    // The rejected text is kept unchanged under a second key, so starting fresh does not destroy
    // it.
    EXPECT_EQ(engine::Prefs::Current()->GetString("GameData.corrupt"), "{\"Version\":7}");
    OpenMap();
    RunUntil([this] { return !Marker(0).is_null(); }, 10, "a fresh first animal");
    EXPECT_EQ(Dump("animals").size(), 1u);
}

TEST_F(SavedProgressTest, ManyWaitingAnimalsAreKeptInOneCommitAtTheMapsStartUp) {
    constexpr int WAITING = 300;
    ShutDownGame();
    {
        auto prefs = engine::Prefs::Open(DataDir() / "prefs.db");
        // Gathers the 300 writes. Declared after the store, it is destroyed before it, so the
        // batch ends while the store is still open.
        engine::Prefs::Batch batch(prefs.get());
        for (int id = 0; id < WAITING; ++id) {
            AnimalData animal;
            animal.Id = id;
            animal.Status = AnimalStatus::WaitingRescue;
            // Places 0, 1 and 2 in turn, so a hundred animals share each one.
            animal.MapLocation = id % 3;
            prefs->SetString(DataManager::AnimalKey(id), AnimalToJson(animal).dump());
        }
    }
    BootGame({.WithDisplay = false});
    RunUntilShown(GameState::MainMenu);
    int commits = 0;
    // Set after the menu is shown, so that commits made while booting are not counted. Of the
    // phases reported, the finished commit alone adds to the count.
    engine::Prefs::Current()->SetCommitListener([&](engine::Prefs::CommitPhase phase) {
        if (phase == engine::Prefs::CommitPhase::Committed) ++commits;
    });
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    StepSeconds(0.5); // past the start-up's delay
    EXPECT_LE(commits, 10) << "not one for each of the " << WAITING << " waiting animals";
    // The vehicle ends up with animal 299, the last one. Without this check a start-up that never
    // ran would also pass with few commits.
    EXPECT_EQ(Dump("map")["vehicle"]["assignedAnimal"], WAITING - 1) << "the start-up ran";
    // The listener refers to a local variable, so it is removed before that goes out of scope, as
    // the game lives on into the fixture's teardown.
    engine::Prefs::Current()->SetCommitListener(nullptr);
}

} // namespace
} // namespace wildmend::testing
