// A writer killed at any moment leaves every key with its old or its new value.
#include "engine/prefs/Prefs.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <random>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr int KEYS_PER_TYPE = 4;
constexpr int KEYS = 3 * KEYS_PER_TYPE;
constexpr int ROUNDS = 20;

int IntValue(int k, bool fresh) {
    return fresh ? -2000000000 + k : 1000 + k;
}
float FloatValue(int k, bool fresh) {
    return fresh ? -1.0e30f * static_cast<float>(k + 1) : 0.25f + k;
}

// Long enough to spill over several pages, and of different lengths, so a
// torn write could not pass for either value.
std::string TextValue(int k, bool fresh) {
    std::string tag = "<" + std::to_string(k) + (fresh ? "new>" : "old>");
    return tag + std::string(fresh ? 9000 + 700 * k : 3000 + 300 * k, fresh ? 'N' : 'o') + tag;
}

// Record i writes key i % KEYS, alternating its old and new value.
void WriteRecord(Prefs& prefs, long i) {
    int key = static_cast<int>(i % KEYS);
    bool fresh = (i / KEYS) % 2 == 0;
    int k = key % KEYS_PER_TYPE;
    switch (key / KEYS_PER_TYPE) {
    case 0:
        prefs.SetInt("int" + std::to_string(k), IntValue(k, fresh));
        break;
    case 1:
        prefs.SetFloat("float" + std::to_string(k), FloatValue(k, fresh));
        break;
    default:
        prefs.SetString("text" + std::to_string(k), TextValue(k, fresh));
        break;
    }
}

// Runs in the forked child until killed; ticks the pipe after every write.
[[noreturn]] void RunWriter(const fs::path& file, int ticks) {
    auto prefs = Prefs::Open(file);
    if (!prefs->IsPersistent()) _exit(2);
    for (long i = 0; i < 100000000; ++i) {
        WriteRecord(*prefs, i);
        char tick = 1;
        // The pipe does not block: once the parent stops reading, ticks drop.
        if (::write(ticks, &tick, 1) < 0 && errno != EAGAIN) _exit(3);
    }
    _exit(4);
}

// Returns how many keys hold their new value.
int ExpectOldOrNew(const Prefs& prefs) {
    int fresh = 0;
    for (int k = 0; k < KEYS_PER_TYPE; ++k) {
        const std::string n = std::to_string(k);
        int i = prefs.GetInt("int" + n, 7);
        EXPECT_TRUE(i == IntValue(k, false) || i == IntValue(k, true)) << "int" << n << " = " << i;
        float f = prefs.GetFloat("float" + n, 7.0f);
        EXPECT_TRUE(f == FloatValue(k, false) || f == FloatValue(k, true)) << "float" << n << " = " << f;
        std::string t = prefs.GetString("text" + n, "missing");
        EXPECT_TRUE(t == TextValue(k, false) || t == TextValue(k, true))
            << "text" << n << " = " << t.substr(0, 40) << "... (" << t.size() << " bytes)";
        fresh += (i == IntValue(k, true)) + (f == FloatValue(k, true)) + (t == TextValue(k, true));
    }
    return fresh;
}

TEST(PrefsDurability, AWriterKilledAtAnyMomentLeavesOldOrNewValues) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        auto prefs = Prefs::Open(file);
        for (long i = KEYS; i < 2 * KEYS; ++i)
            WriteRecord(*prefs, i);
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> recordsBeforeKill(1, 400);
    std::uniform_int_distribution<int> spinsBeforeKill(0, 200000);
    int freshSeen = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int wanted = recordsBeforeKill(random);
        const int spins = spinsBeforeKill(random);

        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunWriter(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);

        int got = 0;
        while (got < wanted) {
            char buffer[64];
            ssize_t n = ::read(pipeEnds[0], buffer, std::min<size_t>(sizeof buffer, wanted - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<int>(n);
        }
        // Lets the writer get a little further, by a varying amount of work
        // rather than of time, so the kill lands anywhere in a write.
        volatile unsigned sink = 0;
        for (int i = 0; i < spins; ++i)
            sink = sink + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeEnds[0]);
        ASSERT_EQ(got, wanted) << "the writer stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        auto prefs = Prefs::Open(file);
        ASSERT_TRUE(prefs->IsPersistent());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
        freshSeen += ExpectOldOrNew(*prefs);
        if (HasFailure()) break;
    }
    EXPECT_GT(freshSeen, 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// A child writes two keys in one batch and dies before, or after, the batch ends.
TEST(PrefsDurability, AWriterKilledInABatchLeavesAllOfItsWritesOrNone) {
    for (bool ended : {false, true}) {
        TempFolder folder;
        const fs::path file = folder / "prefs.db";
        Prefs::Open(file)->SetInt("gold", 500);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto prefs = Prefs::Open(file);
            {
                Prefs::Batch batch(prefs.get());
                {
                    Prefs::Batch inner(prefs.get()); // nested: only the outer one commits
                    prefs->SetInt("gold", 650);
                }
                prefs->SetString("animal", "Completed");
                if (prefs->GetInt("gold") != 650) _exit(3);
                if (!ended) _exit(0); // killed: no destructor runs
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        auto prefs = Prefs::Open(file);
        EXPECT_EQ(prefs->GetInt("gold"), ended ? 650 : 500) << ended;
        EXPECT_EQ(prefs->GetString("animal"), ended ? "Completed" : "") << ended;
    }
}

} // namespace
} // namespace engine
