/*
 * Checks how the animals and the rescue vehicle's job are shared in memory, written to the prefs
 * store and read back. The header under DataManager::KEY names the served animal by Id, and each
 * animal has a record under its own key, so one change can be written alone; the older form with
 * the whole list in one text is converted on load. Text that cannot be read is moved to a key
 * ending in .corrupt, and loading goes on. DataManager's state is static, so the tests with a
 * store set the current Prefs, reset the manager, and undo both at the end.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include <sqlite3.h>

#include "animals/records/AnimalDataJson.h"
#include "animals/records/AnimalRecordText.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "merge/records/StoredFields.h"
#include "persistence/DataManager.h"

namespace wildmend {
namespace {

TEST(DataManager, SharesOneListObjectAndItsRecords) {
    DataManager::Reset();
    auto first = DataManager::LoadAnimals();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(DataManager::LoadAnimals(), first) << "the same list object on every call";

    auto mine = std::make_shared<AnimalList>();
    // The manager keeps the caller's pointer and does not copy the list, so the animal pushed
    // afterwards shows up in LoadAnimals as the same object.
    DataManager::SaveAnimals(mine);
    auto animal = std::make_shared<AnimalData>();
    mine->push_back(animal);
    ASSERT_EQ(DataManager::LoadAnimals()->size(), 1u)
        << "changes through the caller's list are seen without a save";
    EXPECT_EQ(DataManager::LoadAnimals()->front(), animal);

    engine::LogCapture log;
    // A null list is refused with a warning and the list held before stays, so callers of
    // LoadAnimals are not handed null.
    DataManager::SaveAnimals(nullptr);
    EXPECT_EQ(DataManager::LoadAnimals(), mine);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "null animal list"));

    // Reset lets go of the shared list and does not empty it: whoever still holds the old pointer
    // keeps the animals.
    DataManager::Reset();
    EXPECT_TRUE(DataManager::LoadAnimals()->empty());
    EXPECT_EQ(mine->size(), 1u) << "a reset does not touch lists handed out before";
}

// Gives each test an empty store in memory and a manager without state. The store belongs to the
// fixture, while Prefs and DataManager are reached statically.
class DataManagerStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is made current before the reset, so whatever the manager does from here on
        // meets this test's store.
        engine::Prefs::SetCurrent(prefs.get());
        DataManager::Reset();
    }
    void TearDown() override {
        DataManager::Reset();
        // The current store is cleared while the fixture still owns it, so no static pointer to a
        // destroyed object is left for the next test.
        engine::Prefs::SetCurrent(nullptr);
    }

    // Two animals: a scripted one in examination, and a random one being driven
    // to, with the vehicle's job and its return time.
    static void MakeGame() {
        // Midnight at the start of 2027 in UTC. The times below are offsets from it, with half
        // seconds among them so that a loss of fractions would show.
        const DateTime t0 = DateTime::FromUnixSeconds(1798761600.0);
        auto list = std::make_shared<AnimalList>();
        auto raccoon = std::make_shared<AnimalData>();
        raccoon->Id = 0;
        raccoon->MapLocation = 3;
        // This and the other fractions here, such as 0.5, 4.125 and 5.5, are exact in binary, so
        // the texts can be compared character by character.
        raccoon->TravelDistance = 14.25f;
        raccoon->MaxTravelTime = 10;
        raccoon->Problem = AnimalProblem::Injured;
        raccoon->Status = AnimalStatus::InExamination;
        raccoon->StatusChangeTime = t0.AddSeconds(10.5);
        raccoon->TimeToStatusChange = 10;
        raccoon->StatusTimerActive = true;
        raccoon->MapMeepleShown = true;
        raccoon->UnlockCondition = std::make_shared<AnimalStatusCondition>(AnimalStatusCondition{0, AnimalStatus::Idle});
        raccoon->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 150});
        // The second reward is left out on purpose: the gap must come back as null, without the
        // third moving up.
        raccoon->Reward3 = std::make_shared<Reward>(Reward{CommodityType::ColorBomb, 1});
        auto puppy = std::make_shared<AnimalData>();
        puppy->Id = 1;
        puppy->Type = AnimalType::Puppy;
        puppy->PuzzleMatchLevel = -1;
        puppy->Status = AnimalStatus::WaitingRescue;
        list->push_back(raccoon);
        list->push_back(puppy);
        DataManager::SaveAnimals(list);
        // Vehicle() gives a reference to the manager's own job, so filling it here is enough for
        // Save to write it.
        VehicleJob& job = DataManager::Vehicle();
        // The job points at the very object in the list. In the text this becomes the animal's Id.
        job.AssignedAnimal = puppy;
        job.LastAnimalStatus = AnimalStatus::WaitingRescue;
        job.Route = {{1, 0.5f, 2}, {4.125f, 0, -3}};
        job.TravelDistance = 5.5f;
        job.ArrivalTime = t0.AddSeconds(5.5);
        DataManager::RescueVehicleArrivalTime() = t0.AddSeconds(-2);
        DataManager::Save();
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
};

TEST_F(DataManagerStoreTest, AGameIsReadBackFieldForFieldWithTheVehicleServingTheListsOwnRecord) {
    MakeGame();
    // The header as written serves as the yardstick: what is loaded is turned into text again, and
    // the two must match.
    const std::string stored = prefs->GetString(DataManager::KEY);
    engine::LogCapture log;
    DataManager::Load();
    EXPECT_TRUE(log.Contains("2 animals and the vehicle's job read"));
    const DataManager::GameData read{DataManager::LoadAnimals(), DataManager::Vehicle(),
                                     DataManager::RescueVehicleArrivalTime()};
    EXPECT_EQ(DataManager::ToJson(read), stored) << "nothing lost or changed on the way";
    // The animals are not part of the header, so each one is compared with the record under its
    // own key.
    for (const auto& animal : *read.Animals)
        EXPECT_EQ(AnimalToJson(*animal).dump(), prefs->GetString(DataManager::AnimalKey(animal->Id)));

    const AnimalList& animals = *DataManager::LoadAnimals();
    ASSERT_EQ(animals.size(), 2u);
    const AnimalData& raccoon = *animals[0];
    EXPECT_EQ(raccoon.Status, AnimalStatus::InExamination);
    EXPECT_EQ(raccoon.StatusChangeTime, DateTime::FromUnixSeconds(1798761610.5));
    EXPECT_EQ(raccoon.StatusChangeTime.Kind, DateTimeKind::Utc);
    EXPECT_FLOAT_EQ(raccoon.TravelDistance, 14.25f);
    EXPECT_TRUE(raccoon.StatusTimerActive);
    ASSERT_TRUE(raccoon.UnlockCondition && raccoon.Reward1 && raccoon.Reward3);
    EXPECT_EQ(raccoon.Reward2, nullptr);
    EXPECT_EQ(raccoon.Reward3->Commodity, CommodityType::ColorBomb);
    EXPECT_EQ(animals[1]->UnlockCondition, nullptr) << "a random animal watches nothing";
    EXPECT_EQ(animals[1]->PuzzleMatchLevel, -1);

    const VehicleJob& job = DataManager::Vehicle();
    // Compares pointers, not contents. The Id in the header must be resolved to the list's record,
    // or a change of status made through the job would miss the animal in the list.
    EXPECT_EQ(job.AssignedAnimal, animals[1]) << "the very record of the list, not a copy";
    ASSERT_EQ(job.Route.size(), 2u);
    EXPECT_FLOAT_EQ(job.Route[1].x, 4.125f);
    EXPECT_EQ(*job.ArrivalTime, DateTime::FromUnixSeconds(1798761605.5));
    // Two seconds before the base time, so an arrival in the past is kept as it is.
    EXPECT_EQ(*DataManager::RescueVehicleArrivalTime(), DateTime::FromUnixSeconds(1798761598.0));
}

TEST_F(DataManagerStoreTest, ANewGameHasNoRecordAndAFreeVehicleWithNoTimesYet) {
    engine::LogCapture log;
    DataManager::Load();
    EXPECT_TRUE(DataManager::LoadAnimals()->empty());
    EXPECT_EQ(DataManager::Vehicle().AssignedAnimal, nullptr);
    EXPECT_FALSE(DataManager::Vehicle().ArrivalTime);
    EXPECT_FALSE(DataManager::RescueVehicleArrivalTime());
    // An empty store is the normal state of a first start, so nothing about it deserves a warning.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
    DataManager::Save();
    // A free vehicle is written as animal -1 and a time that is not set as null. With version 2
    // the header has no list of animals, not even an empty one.
    EXPECT_EQ(prefs->GetString(DataManager::KEY),
              "{\"Version\":2,\"Vehicle\":{\"AssignedAnimal\":-1,\"LastAnimalStatus\":\"Idle\","
              "\"Route\":[],\"TravelDistance\":0.0,\"ArrivalTime\":null},\"RescueVehicleArrivalTime\":null}");
}

TEST_F(DataManagerStoreTest, ABadGameRecordIsKeptAsideWithAnErrorAndTheGameStartsFresh) {
    // One sound animal, for the cases whose fault lies in the vehicle or in a time and not in the
    // list.
    const std::string animal = "{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\"}";
    // Builds the text of version 1, where the animals stand inside the record, so that one string
    // can hold any of the faults.
    auto record = [](const std::string& animals, const std::string& rest = "") {
        return "{\"Version\":1,\"Animals\":[" + animals + "]" + rest + "}";
    };
    // Each text has one fault, and the words that the error line must contain for it. The reason
    // depends on where the reading stops: 1e300 fits a double but not a float and is out of range,
    // while 1e400 fits neither and is refused as JSON. The version 2 text names animal 0 although
    // no animal record exists, and 30 February is well formed but not a day.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"{\"Version\":1,\"Animals\":[", "not JSON"},
        {"[1,2]", "not an object"},
        {"{\"Animals\":[]}", "\"Version\" is missing"},
        {"{\"Version\":3,\"Animals\":[]}", "version 3"},
        {"{\"Version\":2,\"Vehicle\":{\"AssignedAnimal\":0,\"LastAnimalStatus\":\"Idle\",\"TravelDistance\":0,"
         "\"Route\":[]}}",
         "serves animal 0"},
        {"{\"Version\":1,\"Animals\":{}}", "\"Animals\""},
        {record("{\"Id\":0,\"Type\":\"Raccoon\"}"), "\"Status\" is missing"},
        {record("{\"Id\":0,\"Type\":\"Null\",\"Status\":\"Idle\"}"), "\"Type\" is Null"},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Asleep\"}"), "unknown value \"Asleep\""},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\",\"TravelDistance\":1e300}"), "\"TravelDistance\" is out of range"},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\",\"MaxTravelTime\":1e400}"), "not JSON"},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\",\"StatusChangeTime\":\"soon\"}"), "not a time"},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\",\"Reward1\":{\"Commodity\":\"Gold\"}}"),
         "\"Quantity\" is missing"},
        {record("{\"Id\":0,\"Type\":\"Raccoon\",\"Status\":\"Idle\",\"UnlockCondition\":[]}"), "UnlockCondition"},
        {record("{\"Id\":1,\"Type\":\"Raccoon\",\"Status\":\"Idle\"}"), "animal 0 has the Id 1"},
        {record(animal, ",\"Vehicle\":{\"AssignedAnimal\":1,\"LastAnimalStatus\":\"Idle\",\"TravelDistance\":0,"
                        "\"Route\":[]}"),
         "serves animal 1"},
        {record(animal, ",\"Vehicle\":{\"AssignedAnimal\":0,\"LastAnimalStatus\":\"Idle\",\"TravelDistance\":0,"
                        "\"Route\":[[1,2]]}"),
         "three numbers"},
        {record(animal, ",\"RescueVehicleArrivalTime\":\"2027-02-30T00:00:00.0000000Z\""), "not a time"},
    };
    for (const auto& c : cases) {
        // A full game is put into memory first, so the checks for emptiness below prove that a
        // failed load clears the old animals and job.
        MakeGame();
        // Takes away the animals' own records too, so nothing is left in the store but the bad
        // text.
        prefs->DeleteAll();
        prefs->SetString(DataManager::KEY, c.text);
        engine::LogCapture log;
        DataManager::Load();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DataManager: the text under \"GameData\" cannot be read"))
            << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.text;
        // The text is kept unchanged under the other key, so nothing of the player's save is
        // destroyed by the failure.
        EXPECT_EQ(prefs->GetString("GameData.corrupt"), c.text);
        EXPECT_FALSE(prefs->HasKey(DataManager::KEY)) << "the next launch does not meet it again";
        EXPECT_TRUE(DataManager::LoadAnimals()->empty()) << c.text;
        EXPECT_EQ(DataManager::Vehicle().AssignedAnimal, nullptr);
        EXPECT_FALSE(DataManager::RescueVehicleArrivalTime());
    }
}

// What a restart after a kill would read: the committed state, from another connection.
std::string Committed(const std::filesystem::path& file, const std::string& key) {
    // A second connection sees what has been committed and nothing of a transaction still open on
    // the first. The result is empty if the file cannot be opened or the key has no row.
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        // SQLITE_STATIC tells SQLite not to copy the text, which holds here because key outlives
        // the statement.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The value has been copied by now, since the column's text is gone once the statement is
        // finalized. The statement must go before the connection, which would otherwise refuse to
        // close.
        sqlite3_finalize(statement);
    }
    // Called after a failed open too, because SQLite usually hands out a connection object even
    // then.
    sqlite3_close(db);
    return value;
}

TEST_F(DataManagerStoreTest, AChangeWritesTheOneAnimalsRecordOnly) {
    MakeGame();
    const std::string raccoon = prefs->GetString(DataManager::AnimalKey(0));
    const std::string header = prefs->GetString(DataManager::KEY);
    // A pointer from the shared list, so the new status is already in memory and only the writing
    // is left to SaveAnimal.
    auto puppy = (*DataManager::LoadAnimals())[1];
    puppy->Status = AnimalStatus::InRescueVehicle;
    int commits = 0;
    // Adds 1 for a finished commit and 0 for the other phases, so one write counts once.
    prefs->SetCommitListener([&](engine::Prefs::CommitPhase phase) { commits += phase == engine::Prefs::CommitPhase::Committed; });
    DataManager::SaveAnimal(puppy);
    // The listener refers to the local counter, so it is taken off before anything else can
    // commit.
    prefs->SetCommitListener({});
    EXPECT_EQ(commits, 1);
    // The other animal's record and the header must be the same text as before: a change of one
    // animal costs one small write, however long the list is.
    EXPECT_EQ(prefs->GetString(DataManager::AnimalKey(0)), raccoon);
    EXPECT_EQ(prefs->GetString(DataManager::KEY), header);
    EXPECT_NE(prefs->GetString(DataManager::AnimalKey(1)).find("\"Status\":\"InRescueVehicle\""), std::string::npos);
}

// A save of the single-record form converts once, in one transaction: until it
// commits, a reader (a restart after a kill) finds the old form whole.
TEST(DataManagerConversion, TheSingleRecordFormIsConvertedOnceAndStaysWholeUntilTheCommit) {
    // A real file is needed, as a second connection could not look into the store in memory. The
    // random seed and the process number in the name keep parallel runs apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wildmend-convert-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "prefs.db";
    auto prefs = engine::Prefs::Open(file);
    engine::Prefs::SetCurrent(prefs.get());
    DataManager::Reset();
    // Built apart from the manager and written as text, so that Load has to get everything from
    // the store.
    DataManager::GameData old;
    for (int32_t id = 0; id < 3; ++id) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = id;
        animal->Status = id == 2 ? AnimalStatus::WaitingRescue : AnimalStatus::Completed;
        old.Animals->push_back(animal);
    }
    old.Vehicle.AssignedAnimal = (*old.Animals)[2];
    old.Vehicle.LastAnimalStatus = AnimalStatus::WaitingRescue;
    // ToListJson writes the older form, with the animals and the job together in one text.
    const std::string oldText = DataManager::ToListJson(old);
    prefs->SetString(DataManager::KEY, oldText);

    // The starting word differs from the empty result of a missing row. If the listener did not
    // run, the check below would fail instead of passing by chance.
    std::string seenAtCommit, animalAtCommit = "unread";
    prefs->SetCommitListener([&](engine::Prefs::CommitPhase phase) {
        // Only the phase before the commit is of interest: the new records have been written in
        // the transaction, but another reader must still find the old text.
        if (phase != engine::Prefs::CommitPhase::Pending) return;
        seenAtCommit = Committed(file, std::string(DataManager::KEY));
        animalAtCommit = Committed(file, DataManager::AnimalKey(0));
    });
    engine::LogCapture log;
    DataManager::Load();
    prefs->SetCommitListener({});
    EXPECT_EQ(seenAtCommit, oldText) << "a kill before the commit leaves the old form";
    EXPECT_EQ(animalAtCommit, "") << "and none of the new";
    std::string error;
    // It is not enough that the old text is there. It must also be readable, so that a start after
    // the kill could convert it again.
    EXPECT_TRUE(DataManager::FromJson(seenAtCommit, error)) << "which loads: " << error;
    EXPECT_TRUE(log.Contains("converted the 3 animals"));

    // Now read from the committed file: the same key holds the new header, and each animal has its
    // own record.
    EXPECT_NE(Committed(file, std::string(DataManager::KEY)).find("\"Version\":2"), std::string::npos);
    ASSERT_EQ(DataManager::LoadAnimals()->size(), 3u);
    EXPECT_EQ(DataManager::Vehicle().AssignedAnimal, (*DataManager::LoadAnimals())[2]);
    for (int32_t id = 0; id < 3; ++id)
        EXPECT_EQ(Committed(file, DataManager::AnimalKey(id)), AnimalToJson(*(*old.Animals)[id]).dump());

    engine::LogCapture again;
    // The second load meets the new form, so it must read it without converting, and end with the
    // same animals and the same served record.
    DataManager::Load();
    EXPECT_FALSE(again.Contains("converted")) << "once";
    EXPECT_EQ(DataManager::LoadAnimals()->size(), 3u);
    EXPECT_EQ(DataManager::Vehicle().AssignedAnimal, (*DataManager::LoadAnimals())[2]);
    // The order matters: the manager and the static pointer let go first, then the store closes
    // its file, and only then is the folder removed.
    DataManager::Reset();
    engine::Prefs::SetCurrent(nullptr);
    prefs.reset();
    std::filesystem::remove_all(folder);
}

// One damaged record is set aside on its own: the others load, and its place
// is held by a completed record so the list keeps its order.
TEST_F(DataManagerStoreTest, EachDamagedAnimalRecordIsSetAsideAloneAndTheRestLoads) {
    // The made game has the animals 0 and 1. The first five cases spoil record 1 in different
    // ways, the fourth of them by a status that does not exist and the fifth by an Id that
    // disagrees with the key.
    const struct {
        const char* key;
        std::string text;
        const char* why;
    } cases[] = {
        {"Animal.1", "{\"Id\":1,", "not JSON"},
        {"Animal.1", "[1]", "not an object"},
        {"Animal.1", "{\"Id\":1,\"Type\":\"Puppy\"}", "\"Status\" is missing"},
        {"Animal.1", "{\"Id\":1,\"Type\":\"Puppy\",\"Status\":\"Asleep\"}", "unknown value \"Asleep\""},
        {"Animal.1", "{\"Id\":0,\"Type\":\"Puppy\",\"Status\":\"Idle\"}", "the record has the Id 0"},
        {"Animal.2", "{\"Id\":2,\"Type\":\"Puppy\",\"Status\":\"Idle\"}", "past the end of the list"},
    };
    for (const auto& c : cases) {
        MakeGame();
        // Without record 1 there is a gap, so record 2 does not follow on from the list. The
        // outcome is the same as for the other cases: two animals, with a held place for 1.
        if (std::string(c.key) == "Animal.2") prefs->DeleteKey("Animal.1");
        prefs->SetString(c.key, c.text);
        engine::LogCapture log;
        DataManager::Load();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 std::string("DataManager: the text under \"") + c.key + "\" cannot be read"))
            << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.text;
        EXPECT_EQ(prefs->GetString(std::string(c.key) + ".corrupt"), c.text);
        const AnimalList& animals = *DataManager::LoadAnimals();
        ASSERT_EQ(animals.size(), 2u) << c.text;
        EXPECT_EQ(animals[0]->Status, AnimalStatus::InExamination) << "the others load";
        // The held place carries the Id that belongs there, so positions and Ids still agree for
        // what is loaded.
        EXPECT_EQ(animals[1]->Id, 1);
        EXPECT_EQ(animals[1]->Status, AnimalStatus::Completed) << "its place is held";
        // The header names animal 1 by Id, so the job points at the record that holds the place
        // instead of making the whole header fail.
        EXPECT_EQ(DataManager::Vehicle().AssignedAnimal, animals[1]) << "the job still serves its place";
        EXPECT_FALSE(prefs->HasKey("Animal.2"));

        engine::LogCapture again;
        // The second load reads what the first one left behind: the damaged text is under its
        // other key, so no error comes up again and the list is as long as before.
        DataManager::Load();
        EXPECT_FALSE(again.Contains(engine::LogLevel::Error, "")) << "set aside once: " << c.text;
        EXPECT_EQ(DataManager::LoadAnimals()->size(), 2u);
    }
    // Keys that are not an animal's are not read as one.
    MakeGame();
    // Both texts are broken JSON, so reading either as an animal would show as an error. A leading
    // zero is enough for the key not to count as an animal's.
    prefs->SetString("Animal.01", "{");
    prefs->SetString("Animal.x", "{");
    engine::LogCapture log;
    DataManager::Load();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    EXPECT_EQ(DataManager::LoadAnimals()->size(), 2u);
}

// The records are read at start-up by a quick reader of the form the game
// writes, and anything else by the checked reader. Over every text below, what
// the quick reader takes it reads exactly as the checked one does; it takes
// every record the game writes, and leaves the odd and damaged ones.
TEST(AnimalRecordText, TheQuickReaderReadsWhatTheCheckedOneReadsOrLeavesTheText) {
    // The checked path has two stages, the text to a JSON object and the object to an animal. A
    // failure of either gives null, with the reason in error.
    auto checked = [](const std::string& text, std::string& error) -> std::shared_ptr<AnimalData> {
        auto json = stored::ParseObject(text, error);
        return json ? AnimalFromJson(*json, error) : nullptr;
    };
    // A record with nearly every field filled, so that a reader mixing up two fields would show.
    // Unlike 14.25, the 0.1 has no exact binary form and tests the rounding, and the second reward
    // stays empty.
    auto written = [] {
        AnimalData a;
        a.Id = 7;
        a.Type = AnimalType::Puppy;
        a.MapLocation = 3;
        a.TravelDistance = 14.25f;
        a.MaxTravelTime = 0.1f;
        a.Problem = AnimalProblem::Injured;
        a.PuzzleMatchLevel = -1;
        a.Status = AnimalStatus::InExamination;
        a.StatusChangeTime = DateTime::FromUnixSeconds(1798761610.5);
        a.TimeToStatusChange = 10;
        a.StatusTimerActive = true;
        a.UnlockCondition = std::make_shared<AnimalStatusCondition>(AnimalStatusCondition{6, AnimalStatus::Completed});
        a.Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 150});
        a.Reward3 = std::make_shared<Reward>(Reward{CommodityType::ColorBomb, -1});
        return a;
    }();
    // Records as the game writes them, with the extreme values a save may hold.
    std::vector<AnimalData> records(6, written);
    // A record with nothing set, for the default values and the empty optional parts.
    records[1] = AnimalData{};
    records[2].Id = INT32_MAX;
    records[2].PuzzleMatchLevel = INT32_MIN;
    records[2].MapLocation = -1;
    records[2].Reward1 = nullptr;
    records[3].TravelDistance = std::numeric_limits<float>::quiet_NaN();
    records[3].MaxTravelTime = std::numeric_limits<float>::infinity();
    // Negative zero equals zero in a comparison, so the sign is looked at separately below.
    records[3].TimeToStatusChange = -0.0f;
    records[4].TravelDistance = FLT_MAX;
    records[4].MaxTravelTime = -FLT_MAX;
    // The smallest float above zero, which a careless conversion would turn into 0.
    records[4].TimeToStatusChange = std::numeric_limits<float>::denorm_min();
    records[5].StatusChangeTime = DateTime{-1, DateTimeKind::Unspecified};
    records[5].UnlockCondition = nullptr;
    for (const AnimalData& record : records) {
        const std::string text = AnimalToJson(record).dump();
        std::string error;
        // Null from the quick reader means that it leaves the text to the other, not that the text
        // is damaged. For what the game writes itself, it must not do so.
        auto quick = ReadWrittenAnimal(text);
        auto slow = checked(text, error);
        ASSERT_TRUE(quick) << "the game's own form: " << text;
        ASSERT_TRUE(slow) << error;
        // The two animals are compared by writing both out again, which covers each field that the
        // text holds.
        EXPECT_EQ(AnimalToJson(*quick).dump(), AnimalToJson(*slow).dump()) << text;
        // A float that is not finite is written as null, which reads as a new record's 0.
        if (std::isfinite(record.TravelDistance) && std::isfinite(record.MaxTravelTime)) {
            EXPECT_EQ(AnimalToJson(*quick).dump(), text) << "read back as written";
        }
        // The kind of the time is compared on its own, so that a difference the text may not show
        // is found as well.
        EXPECT_EQ(quick->StatusChangeTime.Kind, slow->StatusChangeTime.Kind) << text;
        EXPECT_EQ(std::signbit(quick->TimeToStatusChange), std::signbit(slow->TimeToStatusChange)) << text;
    }

    const std::string base = AnimalToJson(written).dump();
    // Replaces the first place where the fragment stands in the sample's text. A fragment that is
    // not found fails the test, as the case would otherwise check the unchanged text. The
    // fragments are chosen to be unambiguous: "{"Id":6," with its brace meets the unlock
    // condition's Id and not the animal's 7.
    auto with = [&](std::string_view from, std::string_view to) {
        std::string text = base;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The flags allow three outcomes: taken by both readers, left to the checked one, or refused
    // by both. Near neighbours mark the borders. 1e-46 is taken and becomes 0 as a float, while
    // 1e-400, too small even for a double, is left to the checked reader. 1e39 is beyond a float
    // and refused, as is the Id 2147483648, one more than an int32 holds. A MapLocation of -1 is
    // read and -2 is not, and a space at the end is left where an x is refused.
    const struct {
        std::string text;
        bool quick;    // the quick reader takes it
        bool readable; // the checked reader reads it
    } cases[] = {
        // Values of the form the game writes that it never writes itself.
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":14"), true, true},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":-0.0"), true, true},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":1e-46"), true, true},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":1.5E+3"), true, true},
        {with("\"MapLocation\":3", "\"MapLocation\":-0"), true, true},
        {with("\"MapLocation\":3", "\"MapLocation\":-1"), true, true},
        {with("\"StatusChangeTime\":\"2027-01-01T00:00:10.5000000Z\"", "\"StatusChangeTime\":null"), true, true},
        // Readable, but not in the written form: the checked reader's.
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":-0"), false, true},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":1e-400"), false, true},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\": 14.25"), false, true},
        {with("\"MapLocation\":3,", ""), false, true},
        {with("\"Type\":\"Puppy\"", "\"Type\":\"P\\u0075ppy\""), false, true},
        {with("\"MapLocation\":3", "\"MapLocation\":null"), false, true},
        {with("{\"Id\":7,\"Type\":\"Puppy\"", "{\"Type\":\"Puppy\",\"Id\":7"), false, true},
        {with("\"Reward3\"", "\"Id\":7,\"Reward3\""), false, true},
        {base + " ", false, true},
        // Damaged: refused by the checked reader.
        {with("\"Id\":7", "\"Id\":-1"), false, false},
        {with("\"Id\":7", "\"Id\":2147483648"), false, false},
        {with("\"Id\":7", "\"Id\":7.0"), false, false},
        {with("\"Id\":7", "\"Id\":07"), false, false},
        {with("\"MapLocation\":3", "\"MapLocation\":-2"), false, false},
        {with("\"Type\":\"Puppy\"", "\"Type\":\"Null\""), false, false},
        {with("\"Status\":\"InExamination\"", "\"Status\":\"Asleep\""), false, false},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":1e39"), false, false},
        {with("\"TravelDistance\":14.25", "\"TravelDistance\":.5"), false, false},
        {with("\"StatusTimerActive\":true", "\"StatusTimerActive\":1"), false, false},
        {with("2027-01-01T00:00:10", "2027-02-30T00:00:10"), false, false},
        {with("\"Quantity\":150", "\"Quantity\":1.5"), false, false},
        {with("{\"Id\":6,", "{\"Id\":-6,"), false, false},
        {base.substr(0, base.size() - 1), false, false},
        {base + "x", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto quick = ReadWrittenAnimal(c.text);
        auto slow = checked(c.text, error);
        EXPECT_EQ(quick != nullptr, c.quick) << c.text;
        EXPECT_EQ(slow != nullptr, c.readable) << c.text << " (" << error << ")";
        // A text that was left has no second result to compare, and the two flags above have
        // already been checked.
        if (!quick) continue;
        // The one outcome that must not occur: a text read by the quick reader that the checked
        // one refuses, since damaged data would then get into the game without an error.
        ASSERT_TRUE(slow) << "taken by the quick reader only: " << c.text << " (" << error << ")";
        EXPECT_EQ(AnimalToJson(*quick).dump(), AnimalToJson(*slow).dump()) << c.text;
        // Needed for the case with -0.0, where an ordinary comparison of the numbers would not
        // tell the sign.
        EXPECT_EQ(std::signbit(quick->TravelDistance), std::signbit(slow->TravelDistance)) << c.text;
    }
}

} // namespace
} // namespace wildmend
