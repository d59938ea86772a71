// Disks that fail under a running game: a full one, a save folder deleted, a
// save folder that can be read but not written.
#include "engine/prefs/Prefs.h"

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string Lines(const LogCapture& log) {
    std::string all;
    for (const auto& line : log.Lines()) all += line.Text + "\n";
    return all;
}

// Prefs must keep failed writes in memory, answer reads from them and flush them once the disk has
// room. The inner block closes prefs before the file is opened again, so the last checks read what
// really reached the disk.
TEST(PrefsDiskFault, AFullDiskLosesNothingAndSaysSoOnceWhenItStartsAndOnceWhenItEnds) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        auto prefs = Prefs::Open(file);
        prefs->SetInt("num_coins", 500);
        prefs->SetString("GameData", "before");
        prefs->SetInt("Sfx", 1);
        prefs->SetString("Animal.1", "one");
        prefs->SetString("Animal.2", "two");
        // Capturing starts after the five good writes, so the line counts below cover only the
        // failure and the recovery.
        LogCapture log;
        wildmend::testing::FullDisk full(0);
        // Ends at 500 + 300 = 800. All 300 failed saves together may log one line.
        for (int i = 1; i <= 300; ++i) prefs->SetInt("num_coins", 500 + i);
        {
            // The batch ends inside the full-disk period, so its commit fails as well and its
            // three changes have to stay pending together.
            Prefs::Batch batch(prefs.get());
            prefs->SetString("GameData", "paid");
            prefs->DeleteKey("Sfx");
            prefs->SetFloat("Volume", 0.25f);
        }
        // The copy has to take the pending "paid", not the "before" that is still on disk.
        EXPECT_TRUE(prefs->CopyKey("GameData", "GameData.corrupt"));
        prefs->SetString("Animal.3", "three");
        prefs->DeleteKey("Animal.1");
        std::string records;
        // Animal.2 is on disk, Animal.3 is only pending and Animal.1 has a pending delete, so a
        // correct range read has to merge both sources.
        prefs->ForEachText("Animal.", [&](std::string_view key, std::string_view value) {
            records += std::string(key) + "=" + std::string(value) + " ";
        });
        EXPECT_EQ(records, "Animal.2=two Animal.3=three ") << "a range read sees them too";
        EXPECT_EQ(prefs->GetInt("num_coins"), 800) << "reads see what is kept in memory";
        EXPECT_EQ(prefs->GetString("GameData"), "paid");
        EXPECT_FALSE(prefs->HasKey("Sfx"));
        EXPECT_TRUE(prefs->HasUnsaved());
        // A retry while the disk is still full reports failure and must not add a second log line,
        // which the counts below confirm.
        EXPECT_FALSE(prefs->RetryUnsaved());
        EXPECT_EQ(log.Count("Prefs: cannot save to '" + file.string() + "'"), 1) << Lines(log);
        EXPECT_EQ(log.Lines().size(), 1u) << "one line for the whole run of failures:\n" << Lines(log);
        EXPECT_EQ(prefs->TakeNotice(), Prefs::Notice::CannotSave);
        EXPECT_EQ(prefs->TakeNotice(), std::nullopt) << "told once";

        full.Free();
        EXPECT_TRUE(prefs->RetryUnsaved());
        EXPECT_FALSE(prefs->HasUnsaved());
        EXPECT_EQ(log.Count("Prefs: saving to '" + file.string() + "' works again"), 1) << Lines(log);
        // An ordinary save after recovery logs nothing new: the total stays at one line for the
        // failure and one for the recovery.
        prefs->SetInt("num_coins", 801);
        EXPECT_EQ(log.Lines().size(), 2u) << Lines(log);
        EXPECT_EQ(prefs->TakeNotice(), std::nullopt);
    }
    auto again = Prefs::Open(file);
    EXPECT_EQ(again->GetInt("num_coins"), 801);
    EXPECT_EQ(again->GetString("GameData"), "paid");
    EXPECT_EQ(again->GetString("GameData.corrupt"), "paid");
    EXPECT_FALSE(again->HasKey("Sfx"));
    EXPECT_EQ(again->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(again->GetString("Animal.3"), "three");
    EXPECT_FALSE(again->HasKey("Animal.1"));
}

TEST(PrefsDiskFault, ASaveFolderDeletedWhileOpenIsWrittenWholeAgainAtTheNextCommit) {
    TempFolder folder;
    const fs::path file = folder / "saves" / "prefs.db";
    auto prefs = Prefs::Open(file);
    prefs->SetInt("num_coins", 850);
    prefs->SetString("GameData", "animals");
    // The folder goes while prefs still has the database open.
    fs::remove_all(folder / "saves");

    LogCapture log;
    prefs->SetInt("Sfx", 0);
    prefs->SetInt("num_coins", 900);
    EXPECT_EQ(log.Count("is gone"), 1) << Lines(log);
    EXPECT_EQ(prefs->TakeNotice(), Prefs::Notice::Rewritten);
    EXPECT_EQ(prefs->TakeNotice(), std::nullopt);
    EXPECT_TRUE(prefs->IsPersistent());
    // Closes the first instance, so the values below come from the file and not from its memory.
    prefs.reset();

    auto again = Prefs::Open(file);
    EXPECT_TRUE(again->IsPersistent());
    EXPECT_EQ(again->GetInt("num_coins"), 900);
    EXPECT_EQ(again->GetString("GameData"), "animals") << "what was committed before the folder went";
    // The default of 1 differs from the stored 0, so a lost key would fail here.
    EXPECT_EQ(again->GetInt("Sfx", 1), 0);
}

TEST(PrefsDiskFault, ASaveThatCanBeReadButNotWrittenIsPlayedInMemory) {
    TempFolder folder;
    const fs::path locked = folder / "locked";
    const fs::path file = locked / "prefs.db";
    fs::create_directories(locked);
    {
        auto prefs = Prefs::Open(file);
        prefs->SetInt("num_coins", 850);
        prefs->SetString("GameData", "animals");
    }
    // 0555 allows listing and entering the folder but not creating files in it.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // Permissions do not bind root: the check runs as nobody in a child.
    const bool root = ::geteuid() == 0;
    // Without root there is no fork: child is set to 0, and the test process runs the checks
    // itself.
    pid_t child = root ? ::fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 3 tells a failed switch of user apart from code 1, a failed expectation.
        if (root && ::setuid(65534) != 0) ::_exit(3);
        LogCapture log;
        auto prefs = Prefs::Open(file);
        EXPECT_FALSE(prefs->IsPersistent());
        EXPECT_EQ(prefs->GetInt("num_coins"), 850) << "the player's save, not a fresh game";
        EXPECT_EQ(prefs->GetString("GameData"), "animals");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "can be read but not written")) << Lines(log);
        EXPECT_EQ(prefs->TakeNotice(), Prefs::Notice::ReadOnly);
        EXPECT_EQ(prefs->TakeNotice(), std::nullopt);
        prefs->SetInt("num_coins", 900);
        EXPECT_EQ(prefs->GetInt("num_coins"), 900) << "play goes on in memory";
        EXPECT_EQ(prefs->TakeNotice(), std::nullopt) << "said once";
        // Expectations that fail in the child are not recorded in the parent, so the result
        // travels as the exit code. _exit also skips the destructors of objects copied by the
        // fork, which the parent still uses.
        if (root) ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check as nobody failed (status " << status << ")";
    }
    ::chmod(locked.c_str(), 0755);
    // 850 rather than 900 shows that the change made in memory never reached the file.
    EXPECT_EQ(Prefs::Open(file)->GetInt("num_coins"), 850) << "nothing was written";
}

} // namespace
} // namespace engine
