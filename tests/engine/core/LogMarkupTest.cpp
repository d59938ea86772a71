/*
 * Checks how colour and style tags in log text are rendered, and who gets which form.
 * RenderLogMarkup is run over a table twice for each text, once with the tags taken out and once
 * with them turned into terminal escape codes. Two further tests send lines through Log and
 * compare what a LogCapture sink receives with what reaches stderr, where the console level also
 * decides whether a line appears at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogMarkup.h"

namespace engine {
namespace {

// Resets every attribute at once, not just the innermost. After an inner tag closes, the codes of
// the tags still open must therefore be sent again.
constexpr const char* RESET = "\x1b[0m";
// The form 38;5;n picks entry n of the terminal's 256-colour palette.
constexpr const char* ORANGE = "\x1b[38;5;214m";
constexpr const char* GREEN = "\x1b[38;5;34m";
constexpr const char* YELLOW = "\x1b[38;5;226m";
constexpr const char* BOLD = "\x1b[1m";

TEST(LogMarkup, TagsBecomeTerminalColoursOrAreTakenOut) {
    struct Case {
        std::string Text, Plain, Terminal;
    };
    const std::string R = RESET;
    // Hex colours map to the palette's 6x6x6 cube, which starts at 16: full red is 16 + 36 * 5 =
    // 196 and full green 16 + 6 * 5 = 46. The short form #0f0 means the same as #00ff00. An
    // opening tag that is not understood also claims its closing tag, so in the red and nope case
    // the first </color> stays as text and the second ends the red.
    const Case cases[] = {
        {"no markup at all", "no markup at all", "no markup at all"},
        {"KOV: <color=orange>LoadScene: Map</color>", "KOV: LoadScene: Map",
         std::string("KOV: ") + ORANGE + "LoadScene: Map" + R},
        {"<color=green> OnInitializeFailed </color>", " OnInitializeFailed ",
         GREEN + std::string(" OnInitializeFailed ") + R},
        {"<color=yellow>Shop dialog open, waiting for 1 sec..</color>", "Shop dialog open, waiting for 1 sec..",
         YELLOW + std::string("Shop dialog open, waiting for 1 sec..") + R},
        // Hex, quoted and upper-case colours; bold and italic.
        {"<color=#FF0000>x</color><color=\"#0f0\">y</color><color=Orange>z</color>", "xyz",
         "\x1b[38;5;196mx" + R + "\x1b[38;5;46my" + R + ORANGE + "z" + R},
        {"<b>bold</b> and <i>it</i>", "bold and it", BOLD + std::string("bold") + R + " and \x1b[3mit" + R},
        // Closing an inner tag starts the outer ones again.
        {"<color=green>a <b>b</b> c</color>", "a b c", GREEN + std::string("a ") + BOLD + "b" + R + GREEN + " c" + R},
        // A size has no terminal look: out in both.
        {"<size=20>big</size>", "big", "big"},
        // An unclosed tag leaves no colour behind on the terminal.
        {"<color=red>open", "open", "\x1b[38;5;196mopen" + R},
        // What is not ours stays as written, with its closing tag.
        {"std::vector<int> and a < b > c", "std::vector<int> and a < b > c", "std::vector<int> and a < b > c"},
        {"<color=banana>x</color>", "<color=banana>x</color>", "<color=banana>x</color>"},
        {"<color=red><color=nope>x</color>y</color>", "<color=nope>x</color>y",
         "\x1b[38;5;196m<color=nope>x</color>y" + R},
        {"stray </color> and <b=1>x</b>", "stray </color> and <b=1>x</b>", "stray </color> and <b=1>x</b>"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"a <<b>x</b> <", "a <x <", "a <" + std::string(BOLD) + "x" + R + " <"},
        {"<color=>x</color> <size=>y</size> <color=#12>z</color>", "<color=>x</color> <size=>y</size> <color=#12>z</color>",
         "<color=>x</color> <size=>y</size> <color=#12>z</color>"},
    };
    // Both forms come from the same input, so a tag accepted in one and left as text in the other
    // shows up here.
    for (const Case& c : cases) {
        EXPECT_EQ(RenderLogMarkup(c.Text, false), c.Plain) << c.Text;
        EXPECT_EQ(RenderLogMarkup(c.Text, true), c.Terminal) << c.Text;
    }
}

TEST(LogMarkup, SinksSeeTheExactTextWhileTheConsoleOffATerminalSeesItPlain) {
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    // The known tag goes from the console text while <int>, which is no markup, stays in both.
    Log::Warning("KOV: <color=orange>LoadScene: Map</color> <int>");
    const std::string console = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, "KOV: <color=orange>LoadScene: Map</color> <int>");
    EXPECT_EQ(console, "warning: KOV: LoadScene: Map <int>\n") << "a captured stderr is no terminal";
}

// The sink is not subject to the console level: it gets both lines, the console only the one
// logged while the level was Debug.
TEST(Log, DebugLinesReachSinksButNotTheConsoleUnlessAsked) {
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Debug("Game Score: 3");
    Log::SetConsoleLevel(LogLevel::Debug);
    Log::Debug("Game Score: 4");
    // The level outlives this test, so it is put back before the checks.
    Log::SetConsoleLevel(LogLevel::Info);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, "debug: Game Score: 4\n");
    // ASSERT, because the next line indexes into the list.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Debug);
}

} // namespace
} // namespace engine
