/*
 * Runs the built game binary as a child process and checks what its caller can see: the exit code,
 * the printed text and the files left behind. Each test puts together an argument string, passes
 * it to RunWildmend and judges the returned RunResult. The codes expected are 0 for a finished
 * run, 2 for refused arguments and 1 for a script that fails. Tests that need a save folder pass a
 * TempDir of their own as the data directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "support/GameFixture.h"

namespace {

struct RunResult {
    // Holds -1 when the pipe could not be opened or the process did not exit normally, so it never
    // equals a code the tests expect.
    int ExitCode;
    std::string Output;
};

// The arguments reach the shell unquoted, so spaces separate them and a path passed in must
// contain none.
RunResult RunWildmend(const std::string& arguments) {
    std::string command = std::string(WILDMEND_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // The output is read to its end first, then pclose waits for the process. It returns a wait
    // status, not the exit code, hence the macros below.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLine, HeadlessRunLogsItsStartAndExitsCleanly) {
    wildmend::testing::TempDir dir;
    auto result = RunWildmend("--headless --seconds 2 --seed 7 --data-dir " + dir.Path().string());
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Wildmend starting (headless, seed 7"), std::string::npos) << result.Output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.db"));
}

TEST(CommandLine, BadArgumentsExitWithTwo) {
    // "nan" and "inf" are spellings that common number parsers accept, so they need a refusal of
    // their own. "--seconds 2" is refused here although the same option passes together with
    // --headless.
    for (const char* arguments : {"--bogus", "--seconds abc --headless", "--seconds -1 --headless", "--seconds 2",
                                  "--seconds nan --headless", "--seconds inf --headless",
                                  "--headless --autoplay --script /dev/null", "--headless --monkey 9 --autoplay",
                                  "--headless --monkey 9 --script /dev/null", "--headless --monkey 0"}) {
        auto result = RunWildmend(arguments);
        EXPECT_EQ(result.ExitCode, 2) << arguments << ": " << result.Output;
        EXPECT_NE(result.Output.find("wildmend:"), std::string::npos) << result.Output;
    }
}

TEST(CommandLine, AMonkeyRunStopsAfterItsTouchesWithOnlyWarningsAndItsSummary) {
    wildmend::testing::TempDir dir;
    auto result = RunWildmend("--headless --monkey 40 --seed 4 --data-dir " + dir.Path().string());
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Monkey summary: touches 40, touches per second "), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find("KOV:"), std::string::npos) << "the game's own info lines stay out: " << result.Output;
    EXPECT_NE(result.Output.find("Wildmend stopped after "), std::string::npos) << result.Output;
}

TEST(CommandLine, HelpListsTheOptions) {
    auto result = RunWildmend("--help");
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* option : {"--headless", "--seconds", "--data-dir", "--seed", "--screenshot", "--script", "--autoplay",
                               "--gold-log", "--check-save", "--monkey"})
        EXPECT_NE(result.Output.find(option), std::string::npos) << option;
}

} // namespace

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before the path
// is returned. A second call in the same folder replaces the first script.
std::filesystem::path WriteScript(const wildmend::testing::TempDir& dir, const std::string& text) {
    auto path = dir.Path() / "script.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, ScriptTapsPlayAndDumpsTheMapScreen) {
    wildmend::testing::TempDir dir;
    auto dump = dir.Path() / "dump.json";
    auto shot = dir.Path() / "shot.png";
    auto script = WriteScript(dir, "wait 2\ntap PlayButton\nwait 3\ndump " + dump.string() + "\n");
    auto result = RunWildmend("--headless --seed 3 --data-dir " + dir.Path().string() + " --script " +
                              script.string() + " --screenshot " + shot.string());
    // Stops here on failure, because parsing a dump that was not written would throw.
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["scenes"], nlohmann::json::array({"Boot", "Map"}));
    EXPECT_EQ(json["game"]["state"], "Map");
    EXPECT_TRUE(json["resources"].is_object());
    EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
}

TEST(CommandLine, ScriptErrorsNameTheLineAndExitNonZero) {
    wildmend::testing::TempDir dir;
    struct Case {
        const char* Script;
        const char* Expected;
    };
    // Script lines count from 1, so "fly away" after "wait 1" is reported as script:2: and "wait
    // x" as script:1:.
    for (auto [text, expected] : {Case{"wait 1\nfly away\n", "script:2:"}, Case{"wait x\n", "script:1:"},
                                  Case{"wait 1\ntap NoSuchButton\n", "script:2:"}}) {
        auto script = WriteScript(dir, text);
        auto result =
            RunWildmend("--headless --data-dir " + dir.Path().string() + " --script " + script.string());
        EXPECT_EQ(result.ExitCode, 1) << text << result.Output;
        EXPECT_NE(result.Output.find(expected), std::string::npos) << text << result.Output;
    }
}

} // namespace
