// A bad store file is moved aside and a fresh store starts; a save folder that
// cannot be written gives a store in memory.
#include "engine/prefs/Prefs.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Reads bytes unchanged, without newline translation. A file that cannot be opened gives an empty
// string, so callers that need content check for it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The seed fixes the bytes, so a failing case can be repeated exactly.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Writes 300 values of 400 bytes, at least 120,000 bytes in all, so the store spans many pages and
// halving it loses real data. The store is closed on return, before callers touch the file.
void FillStore(const fs::path& file) {
    auto prefs = Prefs::Open(file);
    for (int i = 0; i < 300; ++i)
        prefs->SetString("key" + std::to_string(i), std::string(400, 'a' + i % 26));
}

std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        // SQLite's companion files share the prefix when they are moved too. Skipping them makes
        // the result count stores, not files.
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Returns the first column of the first row, or -1 if opening, preparing or stepping fails. The
// statement stays null when it was never prepared, and finalizing null does nothing.
int QueryInt(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// A store whose table holds the keys a, b, c and whose key index holds a, b, d:
// every page is sound, so only a check of the index against the table sees it.
void MakeIndexDisagree(const fs::path& file) {
    // Two stores are written by the same steps and differ only in their last key, so their index
    // root is expected on the same page. Copying that page from the second into the first leaves
    // the table with c and the index with d.
    fs::path other = file;
    other += ".other";
    // Each store closes at the end of its turn, so its contents are in the main file before the
    // raw bytes are read.
    for (const auto& [path, last] : {std::pair{file, "c"}, std::pair{other, "d"}}) {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->SetInt(last, 3);
    }
    const int indexPage = QueryInt(file, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'");
    const int pageSize = QueryInt(file, "PRAGMA page_size");
    // Page 1 holds the schema, so an index root must come later. This also stops on the -1 that
    // QueryInt returns for failure.
    ASSERT_GT(indexPage, 1);
    std::string bytes = ReadFile(file);
    // Pages are numbered from 1: with 4096-byte pages, page 3 starts at byte 8192.
    const size_t at = static_cast<size_t>(indexPage - 1) * pageSize;
    bytes.replace(at, pageSize, ReadFile(other).substr(at, pageSize));
    WriteFile(file, bytes);
    fs::remove(other);
}

struct BadFile {
    const char* Name;
    std::function<void(const fs::path&)> Make;
};

// Each entry makes one kind of bad file at the given path. They range from bytes that are no
// database at all to sound databases whose contents are not a usable store.
const BadFile BAD_FILES[] = {
    {"random bytes", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 7)); }},
    {"plain text", [](const fs::path& f) { WriteFile(f, "coins=12\n"); }},
    {"truncated store",
     [](const fs::path& f) {
         FillStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"store header over garbage",
     [](const fs::path& f) {
         FillStore(f);
         // The first 100 bytes are the SQLite database header. Keeping them makes the file look
         // genuine until a later page is read.
         WriteFile(f, ReadFile(f).substr(0, 100) + RandomBytes(16384, 11));
     }},
    {"another program's database",
     [](const fs::path& f) {
         RunSql(
             f,
             "CREATE TABLE highscores (name TEXT, score INTEGER); INSERT INTO highscores VALUES ('a', 1);");
     }},
    {"a table named like ours in a foreign database",
     [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"); }},
    // Found by fuzzing: kept, it failed every read and write of every run.
    {"a key index that disagrees with its table", MakeIndexDisagree},
};

TEST(PrefsRecovery, ABadFileIsMovedAsideAndAFreshStoreStarts) {
    for (const BadFile& bad : BAD_FILES) {
        SCOPED_TRACE(bad.Name);
        TempFolder folder;
        const fs::path file = folder / "prefs.db";
        bad.Make(file);
        // Read before Open, so the moved file can be compared byte for byte with what was there.
        const std::string original = ReadFile(file);

        LogCapture log;
        auto prefs = Prefs::Open(file);
        EXPECT_TRUE(prefs->IsPersistent());
        // The cases built with FillStore did hold key1, so finding it here would mean old data had
        // leaked into the fresh store.
        EXPECT_FALSE(prefs->HasKey("key1"));

        std::vector<fs::path> aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), original);
        int errors = 0;
        // Lines of other levels are allowed, but exactly one error must name both the original
        // path and the place the file was moved to, so a user can find it.
        for (const LogLine& line : log.Lines()) {
            if (line.Level != LogLevel::Error) continue;
            ++errors;
            EXPECT_NE(line.Text.find(file.string()), std::string::npos) << line.Text;
            EXPECT_NE(line.Text.find(aside[0].string()), std::string::npos) << line.Text;
        }
        EXPECT_EQ(errors, 1);

        prefs->SetInt("num_coins", 5);
        // Closes the store so that the next Open reads from disk. The value must survive, and the
        // second opening must neither log nor move another file aside.
        prefs.reset();
        log.Clear();
        prefs = Prefs::Open(file);
        EXPECT_EQ(prefs->GetInt("num_coins"), 5);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(AsideFiles(file).size(), 1u);
    }
}

TEST(PrefsRecovery, AZeroLengthFileIsTakenAsAFreshStoreWithAnInfoLine) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    WriteFile(file, "");
    LogCapture log;
    auto prefs = Prefs::Open(file);
    EXPECT_TRUE(prefs->IsPersistent());
    // Exactly one line, at Info level: an empty file holds nothing to lose, so it is used in place
    // and not moved.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].Text,
              "Prefs: '" + file.string() + "' is empty (zero bytes); started a fresh store in it");
    EXPECT_TRUE(AsideFiles(file).empty()) << "nothing to keep";
    prefs->SetInt("num_coins", 5);
    prefs.reset();

    // A file that was never there is no news.
    TempFolder other;
    log.Clear();
    prefs = Prefs::Open(other / "prefs.db");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PrefsRecovery, ABadFileIsMovedAsideWithItsLog) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const fs::path wal = fs::path(file.string() + "-wal");
    FillStore(file);
    std::string log;
    {
        auto prefs = Prefs::Open(file);
        prefs->SetString("ghost", "from the old file");
        // The log is copied while the store is open, because SQLite normally folds it into the
        // main file and deletes it when the last connection closes.
        log = ReadFile(wal);
    }
    ASSERT_FALSE(log.empty());
    fs::resize_file(file, fs::file_size(file) / 2);
    // Puts the saved log back beside the halved file, as if the program had stopped before tidying
    // up.
    WriteFile(wal, log);
    const std::string damaged = ReadFile(file);

    auto prefs = Prefs::Open(file);
    EXPECT_TRUE(prefs->IsPersistent());
    // ghost was in the log, so its absence shows that the old log was not replayed into the fresh
    // store.
    EXPECT_FALSE(prefs->HasKey("ghost"));
    EXPECT_FALSE(prefs->HasKey("key1"));
    std::vector<fs::path> aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    // The log keeps its suffix after the new name, so SQLite would still pair it with the moved
    // file.
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), log);
}

// File is the store path to open and NamedInError the path the error must mention, both relative
// to the temporary folder that Make prepares.
struct Unwritable {
    const char* Name;
    const char* File;
    const char* NamedInError;
    std::function<void(const TempFolder&)> Make;
};

// Both obstacles are of the wrong kind, a file where a folder is needed or the reverse, so they
// work even for root.
const Unwritable UNWRITABLE[] = {
    {"folder under a file", "blocker/save/prefs.db", "blocker/save",
     [](const TempFolder& folder) { WriteFile(folder / "blocker", "x"); }},
    {"store path is a folder", "prefs.db", "prefs.db",
     [](const TempFolder& folder) { fs::create_directories(folder / "prefs.db"); }},
};

TEST(PrefsRecovery, AnUnwritableSaveFolderGivesAStoreInMemory) {
    for (const Unwritable& place : UNWRITABLE) {
        SCOPED_TRACE(place.Name);
        TempFolder folder;
        place.Make(folder);
        const fs::path file = folder / place.File;

        LogCapture log;
        auto prefs = Prefs::Open(file);
        EXPECT_FALSE(prefs->IsPersistent());
        EXPECT_EQ(prefs->File(), file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
        // The closing quote ends the match, so for the first case a message naming only
        // blocker/save/prefs.db would not pass.
        EXPECT_NE(log.Lines()[0].Text.find((folder / place.NamedInError).string() + "'"), std::string::npos)
            << log.Lines()[0].Text;
        EXPECT_TRUE(log.Contains("in memory"));

        EXPECT_EQ(prefs->GetInt("Sfx", 1), 1);
        prefs->SetInt("Sfx", 0);
        prefs->SetString("UserProgress", "{}");
        EXPECT_EQ(prefs->GetInt("Sfx", 1), 0);
        EXPECT_EQ(prefs->GetString("UserProgress"), "{}");
        // Reads and writes in memory add no further lines, so the user is told once.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(PrefsRecovery, AReadOnlyFolderGivesAStoreInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder folder;
    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    // The store has to be filled while the folder is still writable.
    FillStore(locked / "prefs.db");
    // Mode 0500 lets the owner list and enter the folder but not create, rename or delete anything
    // in it.
    ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);

    LogCapture log;
    auto prefs = Prefs::Open(locked / "prefs.db");
    EXPECT_FALSE(prefs->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
    prefs->SetInt("Sfx", 0);
    EXPECT_EQ(prefs->GetInt("Sfx", 1), 0);
    // A sound store in a locked folder is left where it is. Listing still works because the folder
    // stays readable.
    EXPECT_TRUE(AsideFiles(locked / "prefs.db").empty());
    ::chmod(locked.c_str(), 0700);
}

} // namespace
} // namespace engine
