#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/GameFixture.h"

namespace {

struct RunResult {
    int ExitCode;
    std::string Output;
};

RunResult RunWildmend(const std::string& arguments) {
    std::string command = std::string(WILDMEND_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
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
    for (const char* arguments : {"--bogus", "--seconds abc --headless", "--seconds -1 --headless", "--seconds 2"}) {
        auto result = RunWildmend(arguments);
        EXPECT_EQ(result.ExitCode, 2) << arguments << ": " << result.Output;
        EXPECT_NE(result.Output.find("wildmend:"), std::string::npos) << result.Output;
    }
}

TEST(CommandLine, HelpListsTheOptions) {
    auto result = RunWildmend("--help");
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* option : {"--headless", "--seconds", "--data-dir", "--seed", "--screenshot", "--script"})
        EXPECT_NE(result.Output.find(option), std::string::npos) << option;
}

} // namespace
