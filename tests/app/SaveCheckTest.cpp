// The save check reads a save folder with the game's own loaders; the gold log
// tells a kill test which gold the store must hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "animals/records/AnimalDataJson.h"
#include "app/GoldCommitLog.h"
#include "app/SaveCheck.h"
#include "engine/prefs/Prefs.h"
#include "persistence/DataManager.h"
#include "persistence/UserProgress.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A save as the game leaves it: gold, two animals (one completed), the merge
// progress and its board.
void WriteSave(const fs::path& folder) {
    // The store is held by a local, so it is closed on return and the later steps can open the
    // same file by themselves.
    auto prefs = engine::Prefs::Open(folder / "prefs.db");
    prefs->SetInt("num_coins", 850);
    // Written so that the case with water past 32 bits has a row to change, as SetRaw only updates
    // existing ones.
    prefs->SetInt("Water", 50);
    DataManager::GameData data;
    for (int id = 0; id < 2; ++id) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = id;
        // One completed animal of two is what lets the report's "animals" and "completed" differ,
        // 2 against 1.
        animal->Status = id == 0 ? AnimalStatus::Completed : AnimalStatus::InExamination;
        data.Animals->push_back(animal);
    }
    // The list and each animal's own record are stored under separate keys, and the cases spoil
    // them separately.
    prefs->SetString(DataManager::KEY, DataManager::ToJson(data));
    for (const auto& animal : *data.Animals)
        prefs->SetString(DataManager::AnimalKey(animal->Id), AnimalToJson(*animal).dump());
    // currentGameId names the key under which the board is stored below, so the two must match.
    // These 51 coins are the merge game's and are reported apart from the 850 gold.
    prefs->SetString(UserProgress::KEY, R"({"coins":51,"currentGameId":"MergeGame1","currentThemeId":"Light"})");
    GameState board;
    board.ResetState();
    prefs->SetString("MergeGame1", board.ToJson());
}

// For values the store's own setters never write: a 64-bit whole number, a
// double, a blob.
void SetRaw(const fs::path& folder, const std::string& key, const std::string& sqlValue) {
    // The value is pasted in as an SQL literal, so its form sets the stored type: x'00ff' is a
    // blob, 1e308 a real.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs SET value = " + sqlValue + " WHERE key = '" + key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An UPDATE that matches no key still succeeds in SQLite, so the count of changed rows is what
    // shows that the key was there.
    EXPECT_EQ(sqlite3_changes(db), 1) << sql;
    sqlite3_close(db);
}

std::string RawType(const fs::path& folder, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "prefs.db").c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("SELECT typeof(value) FROM prefs WHERE key = '" + key + "'").c_str(), -1, &statement,
                       nullptr);
    // SQLite owns the returned text only until the statement is finalized, so it is copied into
    // the string first. "missing" stands for a key without a row and is not a name typeof can
    // give.
    std::string type = sqlite3_step(statement) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                           : "missing";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return type;
}

// Deep(2) is "[[]]": balanced and valid JSON, so only its depth can be the reason to refuse it.
std::string Deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Checked {
    int ExitCode;
    Json Report;
};

// The whole output must be one JSON document, because the parser throws on anything else around
// it.
Checked Check(const fs::path& folder) {
    std::ostringstream out;
    int code = CheckSave(folder, out);
    return {code, Json::parse(out.str())};
}

TEST(SaveCheck, AGoodSaveReadsWholeAndEachBrokenRecordIsReportedAndFails) {
    // Without an aside key the save is expected to pass. With one, before tells whether the key
    // was already there or is made by this check. spoil works through the store's setters;
    // spoilRaw runs after it, on the file.
    struct Case {
        const char* what;
        std::function<void(engine::Prefs&)> spoil;
        const char* aside; // the key set aside (or kept aside before), if any
        bool before;
        // The 500 in some rows is what the check reports once the gold's own record is set aside.
        // Damage to any other record must leave the 850 alone.
        int gold = 850;
        std::function<void(const fs::path&)> spoilRaw = nullptr;
        const char* keptType = nullptr; // the stored type of what was set aside
    };
    // The inner lambda captures by copy because it runs long after this call's arguments are gone.
    auto raw = [](const char* key, std::string value) {
        return [=](const fs::path& folder) { SetRaw(folder, key, value); };
    };
    const Case cases[] = {
        {"a good save", [](engine::Prefs&) {}, nullptr, false},
        {"animals that do not parse", [](engine::Prefs& p) { p.SetString("GameData", "{\"Version\":1,"); },
         "GameData.corrupt", false},
        {"animals of another version", [](engine::Prefs& p) { p.SetString("GameData", R"({"Version":7,"Animals":[]})"); },
         "GameData.corrupt", false},
        {"one animal that does not parse", [](engine::Prefs& p) { p.SetString("Animal.1", "{\"Id\":"); },
         "Animal.1.corrupt", false},
        {"a level in play that does not parse", [](engine::Prefs& p) { p.SetString("LevelInPlay", "{\"Animal\":"); },
         "LevelInPlay.corrupt", false},
        {"progress of the wrong shape", [](engine::Prefs& p) { p.SetString("UserProgress", R"({"coins":"many"})"); },
         "UserProgress.corrupt", false},
        {"a board that does not parse", [](engine::Prefs& p) { p.SetString("MergeGame1", "[1,2"); },
         "MergeGame1.corrupt", false},
        {"a record kept aside by an earlier start", [](engine::Prefs& p) { p.SetString("GameData.corrupt", "{"); },
         "GameData.corrupt", true},
        {"animals with a field nested 100,000 deep",
         [](engine::Prefs& p) { p.SetString("GameData", R"({"Version":1,"Animals":[],"Deep":)" + Deep(100000) + "}"); },
         "GameData.corrupt", false},
        {"progress with a field nested 100,000 deep",
         [](engine::Prefs& p) { p.SetString("UserProgress", R"({"coins":51,"Deep":)" + Deep(100000) + "}"); },
         "UserProgress.corrupt", false},
        {"progress naming the gold as its board",
         [](engine::Prefs& p) { p.SetString("UserProgress", R"({"coins":51,"currentGameId":"num_coins"})"); },
         "UserProgress.corrupt", false},
        {"animals stored as a whole number", [](engine::Prefs& p) { p.SetInt("GameData", 42); }, "GameData.corrupt",
         false, 850, nullptr, "integer"},
        {"animals stored as a blob", [](engine::Prefs&) {}, "GameData.corrupt", false, 850, raw("GameData", "x'00ff'"),
         "blob"},
        {"gold as the text 1e400", [](engine::Prefs& p) { p.SetString("num_coins", "1e400"); }, "num_coins.corrupt",
         false, 500, nullptr, "text"},
        {"gold as the text NaN", [](engine::Prefs& p) { p.SetString("num_coins", "NaN"); }, "num_coins.corrupt", false,
         500},
        {"gold as the real 1e308", [](engine::Prefs&) {}, "num_coins.corrupt", false, 500, raw("num_coins", "1e308"),
         "real"},
        {"gold at 2^63 - 1", [](engine::Prefs&) {}, "num_coins.corrupt", false, 500,
         raw("num_coins", "9223372036854775807"), "integer"},
        {"negative gold", [](engine::Prefs& p) { p.SetInt("num_coins", -1); }, "num_coins.corrupt", false, 500},
        {"food as a text", [](engine::Prefs& p) { p.SetString("Food", "lots"); }, "Food.corrupt", false, 850,
         nullptr, "text"},
        {"water past 32 bits", [](engine::Prefs&) {}, "Water.corrupt", false, 850, raw("Water", "4294967296"),
         "integer"},
        {"a booster count past its most", [](engine::Prefs& p) { p.SetInt("BoosterDynamite", 5000); },
         "BoosterDynamite.corrupt", false, 850, nullptr, "integer"},
        {"a booster count below 0", [](engine::Prefs& p) { p.SetInt("BoosterColorBomb", -3); },
         "BoosterColorBomb.corrupt", false},
        {"a booster count as a text", [](engine::Prefs& p) { p.SetString("BoosterVerticalBomb", "7"); },
         "BoosterVerticalBomb.corrupt", false, 850, nullptr, "text"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        WriteSave(folder.Path());
        // The opened store is a temporary that ends with this statement, so it is closed before
        // the raw edit and the check open the file.
        c.spoil(*engine::Prefs::Open(folder.Path() / "prefs.db"));
        if (c.spoilRaw) c.spoilRaw(folder.Path());
        const Checked checked = Check(folder.Path());
        const Json& report = checked.Report;
        // A record kept aside by an earlier start fails the check too, even though nothing new is
        // broken.
        EXPECT_EQ(checked.ExitCode, c.aside ? 1 : 0) << c.what << ": " << report;
        EXPECT_EQ(report["ok"], !c.aside) << c.what;
        EXPECT_EQ(report["gold"], c.gold) << c.what;
        // Setting the gold aside removes its key, and the 500 reported in its place is not written
        // back to the store.
        EXPECT_EQ(RawType(folder.Path(), "num_coins"), c.gold == 850 ? "integer" : "missing") << c.what;
        // The copy under the .corrupt key must keep its type: water of 4294967296 stays an integer
        // and is not turned into text.
        if (c.keptType) {
            EXPECT_EQ(RawType(folder.Path(), c.aside), c.keptType) << c.what << ": kept as it was stored";
        }
        // The key belongs in exactly one of the two lists: keptAside if it was there before the
        // check, setAside if this check moved it.
        EXPECT_EQ(report["keptAside"], c.aside && c.before ? Json::array({c.aside}) : Json::array()) << c.what;
        EXPECT_EQ(report["setAside"], c.aside && !c.before ? Json::array({c.aside}) : Json::array()) << c.what;
        // Only a record broken now gives an error. One kept aside earlier makes the report not ok
        // while its errors stay empty.
        EXPECT_EQ(report["errors"].empty(), !c.aside || c.before) << c.what << ": " << report;
        if (!c.aside) {
            EXPECT_EQ(report["animals"], 2);
            EXPECT_EQ(report["completed"], 1);
            EXPECT_EQ(report["mergeCoins"], 51);
            EXPECT_EQ(report["board"], "MergeGame1");
            EXPECT_EQ(report["bricks"], 0);
        }
    }
    EXPECT_EQ(engine::Prefs::Current()->IsPersistent(), false) << "the checked store is let go";
}

// A game earlier in the process left its progress cached: the check reads the
// folder's own, as it would in a process of its own.
TEST(SaveCheck, ACheckReadsTheFoldersOwnProgressWhateverAGameLeftCached) {
    // Declared before prefs, so the store is closed before its folder object is destroyed.
    TempDir earlier;
    auto prefs = engine::Prefs::Open(earlier.Path() / "prefs.db");
    prefs->SetString(UserProgress::KEY, R"({"coins":7,"currentGameId":"MergeGame3"})");
    engine::Prefs::SetCurrent(prefs.get());
    // This read is what fills the cache; without it the check would have no leftover progress to
    // get wrong.
    ASSERT_EQ(UserProgress::Current().Coins(), 7);
    // Only the current store is let go. The progress with 7 coins stays cached, which is the state
    // the check has to cope with.
    engine::Prefs::SetCurrent(nullptr);
    TempDir folder;
    WriteSave(folder.Path());
    const Checked checked = Check(folder.Path());
    EXPECT_EQ(checked.Report["mergeCoins"], 51) << checked.Report;
    EXPECT_EQ(checked.Report["board"], "MergeGame1");
    // The cache belongs to the process, so it is emptied for the tests that run after this one.
    UserProgress::ResetCurrent();
}

TEST(SaveCheck, AFolderWithoutAStoreIsCleanAndStaysEmptyAndAFileThatIsNoStoreFails) {
    TempDir folder;
    Checked empty = Check(folder.Path());
    EXPECT_EQ(empty.ExitCode, 0);
    EXPECT_EQ(empty.Report["found"], false);
    // Opening a store can create its file, so a missing one has to be reported without being
    // opened for writing.
    EXPECT_FALSE(fs::exists(folder.Path() / "prefs.db")) << "checking creates nothing";

    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the check reads it.
    std::ofstream(folder.Path() / "prefs.db") << "these are not the pages of a database, not at all, no";
    Checked garbage = Check(folder.Path());
    EXPECT_EQ(garbage.ExitCode, 1);
    // Asserted, not just expected, because the next line takes the first error.
    ASSERT_EQ(garbage.Report["errors"].size(), 1u) << garbage.Report;
    EXPECT_NE(garbage.Report["errors"][0].get<std::string>().find("is not a valid preference store"), std::string::npos);
}

TEST(GoldCommitLog, WritesEachNewGoldBeforeItsCommitAndOnceItIsKept) {
    TempDir folder;
    const fs::path file = folder.Path() / "gold.log";
    auto prefs = engine::Prefs::Open(folder.Path() / "prefs.db");
    {
        // The log lives in its own block, so it ends before the next one opens the same file,
        // while the store it listens to stays open throughout.
        GoldCommitLog log;
        ASSERT_TRUE(log.Open(*prefs, file));
        prefs->SetString("GameData", "{}"); // no gold yet: nothing to say
        prefs->SetInt("num_coins", 650);
        prefs->SetString("GameData", "{}"); // gold unchanged
        {
            // The batch commits its writes together, so only the final 850 is logged and the 700
            // in between leaves no line.
            engine::Prefs::Batch batch(prefs.get());
            prefs->SetInt("num_coins", 700);
            prefs->SetInt("num_coins", 850);
            prefs->SetString("GameData", "{\"paid\":true}");
        }
    }
    {
        // A later start appends, from the gold the store holds.
        GoldCommitLog log;
        // The store already holds 850, so writing 850 again adds nothing and only the change to
        // 800 gives lines.
        ASSERT_TRUE(log.Open(*prefs, file));
        prefs->SetInt("num_coins", 850);
        prefs->SetInt("num_coins", 800);
    }
    prefs->SetInt("num_coins", 900); // no log open
    std::ifstream in(file);
    std::stringstream lines;
    lines << in.rdbuf();
    // Each new amount has a pending line before its commit and a gold line after it. If the
    // process dies between the two, the file ends with the pending amount, and the store may hold
    // that or the one before. The 900 is absent because no log was open by then.
    EXPECT_EQ(lines.str(), "pending 650\ngold 650\npending 850\ngold 850\npending 800\ngold 800\n");

    GoldCommitLog unwritable;
    // Open does not create missing parent folders; it reports the failure by its result.
    EXPECT_FALSE(unwritable.Open(*prefs, folder.Path() / "no" / "such" / "folder" / "gold.log"));
}

} // namespace
} // namespace wildmend::testing
