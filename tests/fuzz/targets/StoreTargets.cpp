// The preference store's file and the records kept in it.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "animals/records/AnimalDataJson.h"
#include "animals/records/AnimalRecordText.h"
#include "engine/prefs/Prefs.h"
#include "merge/records/GameState.h"
#include "merge/records/StoredFields.h"
#include "persistence/DataManager.h"
#include "persistence/UserProgress.h"

namespace wildmend::fuzz {
namespace fs = std::filesystem;

namespace {

// An input may carry a write-ahead log after this line: a kill leaves one beside the store.
constexpr std::string_view WAL_MARK = "\n--wal--\n";

// Writes then reads back: a store the game accepted must keep what it is given.
void WriteAndReadBack(engine::Prefs& prefs) {
    // Deliberately runs on whatever store Open() handed back, including one built from damaged
    // bytes, so the checks below cannot assume anything the input left under these keys.
    constexpr std::string_view H = "prefs_file";
    // The text key is written before the batch so that the delete inside it has something to
    // remove; without it the HasKey check would hold for nearly any input.
    prefs.SetString("Fuzz.Text", "kept");
    {
        // The braces end the batch before the checks, so the values are read after its destructor
        // has run.
        engine::Prefs::Batch batch(&prefs);
        prefs.SetInt("Fuzz.Int", 17);
        prefs.SetFloat("Fuzz.Float", 0.5f);
        prefs.DeleteKey("Fuzz.Text");
    }
    Check(prefs.GetInt("Fuzz.Int") == 17, H, "an int written is not read back");
    // 0.5 is a power of two and has an exact float form, so comparing with == is sound here; a
    // value such as 0.1 might come back rounded.
    Check(prefs.GetFloat("Fuzz.Float") == 0.5f, H, "a float written is not read back");
    Check(!prefs.HasKey("Fuzz.Text"), H, "a deleted key is still there");
}

} // namespace

// Lays the input down as the store's files, opens them, reads, writes, closes and opens again. No
// check asks what the input itself held: whatever the bytes, the store must work and must keep
// what it says it committed.
int FuzzPrefsFile(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "prefs_file";
    std::string_view input = AsText(data, size);
    fs::path folder = ScratchRoot() / "prefs";
    std::error_code ec;
    // Leftovers of the previous input go first, above all an old log file that would otherwise be
    // paired with this store. The error code keeps a failed removal from throwing.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    size_t mark = input.find(WAL_MARK);
    // Without the mark, find gives npos and substr takes the whole input. With "abc\n--wal--\nxy"
    // the mark is at 3 and 9 long: "abc" becomes the store and "xy", from 12 on, the log.
    WriteFile(file, input.substr(0, mark));
    if (mark != std::string_view::npos) {
        fs::path wal = file;
        // += joins the text to the file name, giving prefs.db-wal; the / operator would make it a
        // file inside a folder called prefs.db.
        wal += "-wal";
        WriteFile(wal, input.substr(mark + WAL_MARK.size()));
    }
    // Kept outside the block because the store is closed at the block's end, before it is opened
    // again.
    bool persistent = false;
    {
        auto prefs = engine::Prefs::Open(file);
        for (const char* key : {UserProgress::KEY, "GameData", "Gold", "MusicOn"}) {
            // Each key is read through every getter whatever type the input gave it. The answers
            // are dropped: the reads are there to run the conversions.
            prefs->HasKey(key);
            prefs->GetString(key);
            prefs->GetInt(key);
            prefs->GetFloat(key);
        }
        WriteAndReadBack(*prefs);
        persistent = prefs->IsPersistent();
    }
    // What was committed is there when the game starts again.
    auto again = engine::Prefs::Open(file);
    // A store that did not call itself persistent promised nothing for the next run, so there the
    // reopening is merely exercised.
    if (persistent) {
        Check(again->IsPersistent(), H, "the store written last run does not open");
        Check(again->GetInt("Fuzz.Int") == 17, H, "a committed int is lost on reopening");
        Check(!again->HasKey("Fuzz.Text"), H, "a committed delete is undone on reopening");
    }
    return 0;
}

int FuzzUserProgress(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "user_progress";
    ScratchStore store;
    // The text must be in the store before Current() is asked for the progress below.
    store.Store().SetString(UserProgress::KEY, std::string(AsText(data, size)));
    // Records beside the progress that its board id may name.
    store.Store().SetInt("num_coins", 850);
    store.Store().SetString(std::string(DataManager::KEY), "{}");
    UserProgress& progress = UserProgress::Current();
    // What is read is written back unchanged, and reads again as itself.
    std::string written = progress.ToJson();
    std::string error;
    auto again = UserProgress::FromJson(written, error);
    // Comes before the dereference on the next line, which needs a value in the optional.
    Check(again.has_value(), H, "the progress as written does not read back: " + error);
    Check(again->ToJson() == written, H, "the progress changes when read back");
    // The id comes from the input and may be num_coins or the game data key. A board that does not
    // read is removed from its key, so such an id must not reach the coins or that record.
    progress.GetGameState(progress.CurrentGameId());
    Check(store.Store().GetInteger("num_coins") == 850 && store.Store().GetString(std::string(DataManager::KEY)) == "{}",
          H, "reading the progress's board touched another record");
    return 0;
}

int FuzzMergeBoard(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "merge_board";
    const std::string id = "MergeGame1";
    ScratchStore store;
    store.Store().SetString(id, std::string(AsText(data, size)));
    auto state = UserProgress::Current().GetGameState(id);
    // No state means the text was refused, and then its key has to be gone as well.
    if (!state) {
        Check(!store.Store().HasKey(id), H, "a board that does not read is left in place");
        return 0;
    }
    std::string written = state->ToJson();
    std::string error;
    auto again = GameState::FromJson(written, error);
    Check(again.has_value(), H, "the board as written does not read back: " + error);
    Check(again->ToJson() == written, H, "the board changes when read back");
    // The result is not used; the call runs the time handling on whatever the input stored.
    state->GetRewardTime();
    return 0;
}

int FuzzGameData(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "game_data";
    ScratchStore store;
    store.Store().SetString(std::string(DataManager::KEY), std::string(AsText(data, size)));
    DataManager::Load();
    DataManager::GameData loaded{DataManager::LoadAnimals(), DataManager::Vehicle(),
                                 DataManager::RescueVehicleArrivalTime()};
    // The comparison starts from the written form, not the input, since loading may drop or mend
    // parts of a damaged record.
    std::string written = DataManager::ToJson(loaded);
    std::string error;
    auto again = DataManager::FromJson(written, error);
    Check(again.has_value(), H, "the record as written does not read back: " + error);
    Check(DataManager::ToJson(*again) == written, H, "the record changes when read back");
    return 0;
}

int FuzzAnimalRecord(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "animal_record";
    const std::string text(AsText(data, size));
    std::string error;
    auto json = stored::ParseObject(text, error);
    // Stays null when the text is no object or the object is no animal; both cases count as
    // refused below.
    auto checked = json ? AnimalFromJson(*json, error) : nullptr;
    // The quick reader takes only what the checked one reads, and reads it alike.
    if (auto quick = ReadWrittenAnimal(text)) {
        // The null check has to stand before the comparison, which dereferences checked. The
        // reverse is no error: the quick reader may refuse what the checked one takes.
        Check(checked != nullptr, H, "the quick reader takes a record the checked one refuses: " + error);
        Check(AnimalToJson(*quick).dump() == AnimalToJson(*checked).dump(), H,
              "the quick reader reads the record otherwise than the checked one");
    }
    ScratchStore store;
    store.Store().SetString(DataManager::AnimalKey(0), text);
    DataManager::Load();
    const AnimalList& animals = *DataManager::LoadAnimals();
    Check(animals.size() == 1 && animals[0], H, "the one record does not make a list of one");
    // The id must also match the key. A well-formed record with id 3 stored under key 0 takes the
    // other branch, like one that cannot be read.
    if (checked && checked->Id == 0) {
        Check(AnimalToJson(*animals[0]).dump() == AnimalToJson(*checked).dump(), H, "the record loads otherwise");
    } else {
        // A Completed animal stands in at index 0, so the list keeps its length, while the
        // original text moves to the key with .corrupt added.
        Check(animals[0]->Status == AnimalStatus::Completed, H, "an unreadable record's place is not held");
        Check(store.Store().GetString(DataManager::AnimalKey(0) + ".corrupt") == text, H,
              "an unreadable record is not kept aside as it was");
    }
    return 0;
}

} // namespace wildmend::fuzz
