/*
 * Tests the program's command line from outside and from within. Most tests run the real binary
 * through a shell and judge it by its exit code and its output; the range test calls the parser in
 * this process, without a game. The signal test forks by hand, since it needs the child's process
 * id while the output is still coming. The exit codes are kept apart: 0 for a run that ended well,
 * 1 for one that failed on its way, 2 for refused arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "app/GameOptions.h"
#include "support/GameFixture.h"

namespace {

// An ExitCode of -1 means there is none: the pipe could not be opened or the process did not exit
// normally.
struct RunResult {
    int ExitCode;
    std::string Output;
};

// The arguments pass through the shell as they stand, so spaces split them and a path among them
// must contain none. Standard error is joined to standard output, so a message is found whichever
// stream it went to.
RunResult RunWildmend(const std::string& arguments) {
    std::string command = std::string(WILDMEND_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Called only after the output is read to its end: a child blocked on a full pipe would never
    // finish, and pclose waits for it. It returns a wait status, from which the exit code must
    // still be taken.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLine, HeadlessRunLogsItsStartAndExitsCleanly) {
    wildmend::testing::TempDir dir;
    auto result = RunWildmend("--headless --seconds 2 --seed 7 --data-dir " + dir.Path().string());
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Wildmend starting (headless, seed 7"), std::string::npos) << result.Output;
    // The save in the given folder shows that --data-dir was followed.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.db"));
}

TEST(CommandLine, BadArgumentsExitWithTwo) {
    // "--seconds 2" is refused for want of --headless. "nan" and "inf" are readable as
    // floating-point numbers, so they need a refusal of their own. The pairs put two sources of
    // input together, of which a run takes one.
    for (const char* arguments : {"--bogus", "--seconds abc --headless", "--seconds -1 --headless", "--seconds 2",
                                  "--seconds nan --headless", "--seconds inf --headless",
                                  "--headless --autoplay --script /dev/null", "--headless --monkey 9 --autoplay",
                                  "--headless --monkey 9 --script /dev/null", "--headless --monkey 0"}) {
        auto result = RunWildmend(arguments);
        EXPECT_EQ(result.ExitCode, 2) << arguments << ": " << result.Output;
        EXPECT_NE(result.Output.find("wildmend:"), std::string::npos) << result.Output;
    }
}

// In the process: the parse alone, no game.
int Parse(std::vector<std::string> arguments, wildmend::GameOptions& options, std::string& message) {
    // argv[0] is the program's name and not an option, so one is put in front.
    arguments.insert(arguments.begin(), "wildmend");
    std::vector<char*> argv;
    // argv points into the strings, which are this function's own copies; the list must not grow
    // once the pointers are taken.
    for (auto& argument : arguments) argv.push_back(argument.data());
    return wildmend::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, message);
}

TEST(CommandLine, NumbersOutOfRangeAreRefusedWithAShortMessage) {
    struct Case {
        std::vector<std::string> Arguments;
        const char* Said; // empty: accepted
    };
    // 18446744073709551615 is the largest 64-bit unsigned number. One more must be refused and not
    // wrap round to 0, and -5 must not wrap to a huge seed. "7x" starts as a number but must be
    // one to its end. 119 is just under the smallest height, and the long width is too big for any
    // integer type.
    const Case cases[] = {
        {{"--seed", "-5"}, "Value -5 is not a seed (0 to 18446744073709551615)"},
        {{"--seed", "12345678901234567890123"}, "is not a seed"},
        {{"--seed", "18446744073709551616"}, "is not a seed"},
        {{"--seed", "7x"}, "is not a seed"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "0"}, ""},
        {{"--headless", "--monkey", "-1"}, "Value -1 is not a number of touches (1 to 1000000000000)"},
        {{"--headless", "--monkey", "1e3"}, "is not a number of touches"},
        {{"--headless", "--monkey", "1000000000000"}, ""},
        {{"--width", "99999999999999999999999999"}, "is not a width (120 to 8192)"},
        {{"--height", "119"}, "Value 119 is not a height (120 to 8192)"},
        {{"--language", "xx"}, "xx not in {en,de,es,fr}"},
        {{"--language", "de-DE"}, "not in {en,de,es,fr}"},
        {{"--language", "fr"}, ""},
    };
    for (const Case& c : cases) {
        wildmend::GameOptions options;
        std::string message;
        const int code = Parse(c.Arguments, options, message);
        const std::string said = c.Said;
        // The parser answers -1 for "go on and run", a value no process exit code can take, and 2
        // for a refusal.
        EXPECT_EQ(code, said.empty() ? -1 : 2) << c.Arguments[c.Arguments.size() - 1] << ": " << message;
        EXPECT_NE(message.find(said), std::string::npos) << message;
        EXPECT_LT(message.size(), 200u) << "short: " << message;
    }
    wildmend::GameOptions options;
    std::string message;
    // Acceptance alone does not show that the value survived: held as a double, this seed would be
    // rounded up to 2 to the power 64.
    ASSERT_EQ(Parse({"--seed", "18446744073709551615"}, options, message), -1);
    EXPECT_EQ(options.Seed, 18446744073709551615ull);
}

TEST(CommandLine, ATerminationSignalEndsTheRunAtAFrameBoundaryAndItShutsDownCleanly) {
    wildmend::testing::TempDir dir;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // Made before the fork, so the child has little to do but join its streams to the pipe and
    // start the binary.
    const std::string binary = WILDMEND_BINARY, folder = dir.Path().string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        // Far longer than any test waits: only the signal ends it.
        execl(binary.c_str(), binary.c_str(), "--headless", "--seconds", "1000000", "--data-dir", folder.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the exit handlers and buffered output that the
        // child copied from the test process.
        _exit(127);
    }
    // The parent's own writing end must go, or the read below would never report the end of the
    // output and the loop would hang.
    close(out[1]);
    std::string output;
    char buffer[4096];
    bool signalled = false;
    while (ssize_t n = read(out[0], buffer, sizeof buffer)) {
        if (n < 0) break;
        // Gathered into one string, so the line waited for is found even when it is split between
        // two reads.
        output.append(buffer, static_cast<size_t>(n));
        // Frames are running (the title loads in one), so the handler is there.
        if (!signalled && output.find("LoadScene: MainMenu") != std::string::npos) {
            // Sent once, and reading goes on afterwards: the shutdown lines are still to come, and
            // the child must not block on a full pipe.
            kill(child, SIGTERM);
            signalled = true;
        }
    }
    close(out[0]);
    int status = 0;
    // The output has ended, so the child is finishing; waiting collects its status and leaves no
    // zombie.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(signalled) << output;
    // Unhandled, SIGTERM would end the process by itself and WIFEXITED would be false. A normal
    // exit shows that the program caught it and returned on its own.
    EXPECT_TRUE(WIFEXITED(status)) << "not ended by the signal itself: " << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("a termination signal; stopping at this frame's end"), std::string::npos) << output;
    EXPECT_NE(output.find("Wildmend stopped after "), std::string::npos) << output;
}

TEST(CommandLine, AMonkeyRunStopsAfterItsTouchesWithOnlyWarningsAndItsSummary) {
    wildmend::testing::TempDir dir;
    // No --seconds is given: the forty touches are what ends the run.
    auto result = RunWildmend("--headless --monkey 40 --seed 4 --data-dir " + dir.Path().string());
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The text stops before the rate, which depends on the machine.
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

// The stream is a temporary, closed at the end of its statement, so the text is in the file before
// the program starts. Opening it empties the file, so a second script in the same folder replaces
// the first.
std::filesystem::path WriteScript(const wildmend::testing::TempDir& dir, const std::string& text) {
    auto path = dir.Path() / "script.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, ScriptTapsPlayAndDumpsTheMapScreen) {
    wildmend::testing::TempDir dir;
    auto dump = dir.Path() / "dump.json";
    auto shot = dir.Path() / "shot.png";
    // The waits give the title and then the map time to load; a dump straight after the tap could
    // still show the old screen.
    auto script = WriteScript(dir, "wait 2\ntap PlayButton\nwait 3\ndump " + dump.string() + "\n");
    auto result = RunWildmend("--headless --seed 3 --data-dir " + dir.Path().string() + " --script " +
                              script.string() + " --screenshot " + shot.string());
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    // Compared as a whole list: Boot stays loaded beneath the map, and the title must be gone.
    EXPECT_EQ(json["scenes"], nlohmann::json::array({"Boot", "Map"}));
    EXPECT_EQ(json["game"]["state"], "Map");
    EXPECT_TRUE(json["resources"].is_object());
    // A floor that rules out an empty or stub file; the picture itself is not compared.
    EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
}

TEST(CommandLine, AScreenshotOrDumpThatCannotBeWrittenFailsTheRun) {
    // Linux's /dev/full can be opened, but every write to it fails as on a full disk. So it is the
    // failed write that must be noticed, not a failed open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    wildmend::testing::TempDir dir;
    auto shot = RunWildmend("--headless --seconds 0.1 --data-dir " + dir.Path().string() + " --screenshot /dev/full");
    EXPECT_EQ(shot.ExitCode, 1) << shot.Output;
    EXPECT_EQ(shot.Output.find("Screenshot written"), std::string::npos) << shot.Output;
    EXPECT_NE(shot.Output.find("could not write the screenshot /dev/full"), std::string::npos) << shot.Output;
    // The command stands on the script's second line, after the wait, which is why the message
    // names script:2.
    for (const char* command : {"screenshot /dev/full\n", "dump /dev/full\n"}) {
        auto script = WriteScript(dir, std::string("wait 0.1\n") + command);
        auto result = RunWildmend("--headless --data-dir " + dir.Path().string() + " --script " + script.string());
        EXPECT_EQ(result.ExitCode, 1) << command << result.Output;
        EXPECT_NE(result.Output.find("script:2: cannot write '/dev/full'"), std::string::npos) << result.Output;
    }
}

TEST(CommandLine, ScriptErrorsNameTheLineAndExitNonZero) {
    wildmend::testing::TempDir dir;
    struct Case {
        const char* Script;
        const char* Expected;
    };
    // An unknown command, a number that cannot be read, and a well-formed tap with no such button
    // to be found. Lines count from 1, and each case must name the line at fault.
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
