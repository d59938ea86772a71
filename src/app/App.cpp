/*
 * Turns the command line into a running game and an exit code. The options are checked first; then
 * either the save is examined without a game, or a game is booted and stepped frame by frame. The
 * same Step is driven by simulated time when headless, by a callback in a browser, and by the
 * steady clock in a window. The headless and window loops test for a quit request, a termination
 * signal and a finished touch run between frames, then log the summaries and write the screenshot
 * while the game still exists.
 */
#include "app/App.h"

#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Game.h"
#include "app/SaveCheck.h"
#include "app/autoplay/AutoPlayDriver.h"
#include "app/autoplay/MonkeyDriver.h"
#include "engine/core/Engine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Language.h"

namespace wildmend {
namespace {

// Simulated seconds per headless step, whatever the step really takes to compute, so a run does
// not depend on the machine's speed.
constexpr double HEADLESS_FRAME = 1.0 / 60.0;

// Set by a termination signal; the loop ends at the next frame boundary and
// the game shuts down as from its quit button, committing what it holds.
volatile std::sig_atomic_t g_terminated = 0;

// Only sets the flag: logging or shutting down here would not be async-signal-safe, so that is
// left to the loops.
void OnTerminate(int) { g_terminated = 1; }

// The action starts zeroed, so no flags are set: SA_RESTART is off, and a blocking system call may
// return early with EINTR when a signal arrives.
void HonourTermination() {
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

// Tested by the loops before every frame; the static flag keeps the log to one line however often
// it is asked afterwards.
bool Terminated() {
    if (!g_terminated) return false;
    static bool said = false;
    if (!said) engine::Log::Info("Wildmend: a termination signal; stopping at this frame's end");
    said = true;
    return true;
}

// True also when no screenshot was asked for, so callers can turn the result straight into the
// exit code. Needs the render system, so it must run before the game is destroyed.
bool SaveScreenshot(const GameOptions& options) {
    if (options.Screenshot.empty()) return true;
    auto* render = engine::RenderSystem::Get();
    if (!render || !render->SaveScreenshotNow(options.Screenshot.string())) {
        std::fprintf(stderr, "wildmend: could not write the screenshot %s\n", options.Screenshot.c_str());
        return false;
    }
    engine::Log::Info("Screenshot written to " + options.Screenshot.string());
    return true;
}

// CLI::NonNegativeNumber lets "nan" through (a run that stops at once) and
// "inf", and its message prints the largest double.
const CLI::Validator SECONDS(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        // The end pointer catches trailing text, as in "5s". An empty text needs its own test,
        // because strtod then stops at the terminator just as it does after a complete number.
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0)
            return "Value " + text + " is not a number of seconds (0 or more)";
        // To CLI11 an empty result means the value is accepted; any other text is the error
        // message.
        return "";
    },
    "SECONDS");

// A whole number in [min, max], written in plain digits. The library's own
// checks let "-5" wrap into an unsigned option and cut a longer number to its
// limit without a word, and their messages print the limits of a double.
CLI::Validator WholeNumber(unsigned long long min, unsigned long long max, std::string what) {
    // Captures by value: the validator is kept by the option and runs during the parse, long after
    // these parameters are gone.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // UINT64_MAX has 20 digits, so longer texts are refused unread; a 20-digit number
            // above it passes here and is caught by ERANGE below.
            const bool digits = !text.empty() && text.size() <= 20 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            // strtoull sets errno on failure but never clears it, so an old ERANGE would refuse a
            // good number.
            errno = 0;
            unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
            if (!digits || errno == ERANGE || value < min || value > max)
                return "Value " + (text.size() > 24 ? text.substr(0, 24) + "..." : text) + " is not " + what +
                       " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
            return "";
        },
        "INT");
}

constexpr unsigned long long MAX_TOUCHES = 1'000'000'000'000ULL;

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one frame each time it paints, and control goes
// back to it in between. The game lives as long as the page.
struct BrowserLoop {
    std::unique_ptr<Game> RunningGame;
    double Last = 0;
};

void StepBrowserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    // The browser's clock counts milliseconds; the game steps in seconds.
    double now = emscripten_get_now() / 1000.0;
    // Last is 0 until the first frame has run, so that frame advances the game by nothing instead
    // of by the page's whole age.
    double delta = loop.Last > 0 ? now - loop.Last : 0;
    loop.Last = now;
    loop.RunningGame->Step(delta > 0.25 ? 0.25 : delta);
    // Hands the page the milliseconds this step took, if it has installed the hook.
    EM_ASM({ if (Module.wildmendFrameTime) Module.wildmendFrameTime($0); }, emscripten_get_now() - now * 1000.0);
    if (delta == 0) EM_ASM(if (Module.wildmendFirstFrame) Module.wildmendFirstFrame(););
}
#endif

} // namespace

// Returns -1 when the game should go on; otherwise the exit code, 0 for help and 2 for a bad
// command line, with the text to print in message.
int ParseCommandLine(int argc, char** argv, GameOptions& options, std::string& message) {
    CLI::App cli{"Wildmend: run an animal rescue service.", "wildmend"};
    cli.add_flag("--headless", options.Headless, "Run without a window or sound device (software drawing)");
    cli.add_option("--seconds", options.Seconds, "Headless: stop after this many seconds (of unscaled time; the device clock is simulated)")
        ->check(SECONDS);
    cli.add_flag("--realtime", options.RealTime, "Headless: keep real time instead of running as fast as possible");
    cli.add_option("--screenshot", options.Screenshot, "Write the last frame to this PNG file");
    cli.add_option("--script", options.Script, "Play this automation script (headless: then stop; in a window: the game goes on)")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", options.AutoPlay,
                 "Let the automatic player play the whole game, from wherever it is, by touches (headless: give --seconds)");
    cli.add_option("--monkey", options.Monkey,
                   "Play this many seeded random touches (taps, drags, pinches) over every screen, then stop "
                   "with a summary; the log shows only warnings and errors until then")
        ->check(WholeNumber(1, MAX_TOUCHES, "a number of touches"));
    cli.add_option("--data-dir", options.DataDir, "Save folder (default: " + DefaultDataDir().string() + ")");
    cli.add_option("--cache-dir", options.CacheDir,
                   "Folder for pictures kept between runs (default: " +
                       (DefaultCacheDir() ? DefaultCacheDir()->string() : std::string("none, memory only")) +
                       "; with --data-dir and no --cache-dir, memory only)");
    cli.add_option("--gold-log", options.GoldLog, "Append the stored gold around every commit that changes it to this file (for kill tests)");
    cli.add_option("--kept-log", options.KeptLog, "Append every kept value that a commit changes, around the commit, to this file (for kill tests)");
    cli.add_flag("--check-save", options.CheckSave,
                 "Read the save folder's store as a start-up would, print what was found as JSON and exit (1: a record did not load)");
    // Parsed into a local so that options.Seed is set only when the option was given: "--seed 0"
    // is a real seed, different from no seed.
    uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed for the random draws, to make a run repeatable")
                           ->check(WholeNumber(0, UINT64_MAX, "a seed"));
    const std::vector<std::string>& languages = engine::Language::Available();
    std::string languageList;
    // Joins the names as prose: three entries a, b and c become "a, b or c", and a single one
    // stands alone.
    for (size_t i = 0; i < languages.size(); ++i)
        languageList += (i == 0 ? "" : i + 1 == languages.size() ? " or " : ", ") + languages[i];
    cli.add_option("--language", options.Language,
                   "Speak this language: " + languageList +
                       " (default: the one chosen in the options, else the system's)")
        ->check(CLI::IsMember(languages));
    cli.add_option("--width", options.Width, "Window or frame width in pixels")->check(WholeNumber(120, 8192, "a width"));
    cli.add_option("--height", options.Height, "Window or frame height in pixels")->check(WholeNumber(120, 8192, "a height"));
    try {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for
        // help would end as an error with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        message = std::string("wildmend: ") + e.what() + "\nRun 'wildmend --help' for the options.\n";
        return 2;
    }
    if (seedOption->count() > 0) options.Seed = seed;
    if (!options.Headless && options.Seconds > 0) {
        message = "wildmend: --seconds needs --headless\n";
        return 2;
    }
    // Each of the three counts as one player, so any two together are refused.
    if (int players = (options.AutoPlay ? 1 : 0) + (options.Script.empty() ? 0 : 1) + (options.Monkey > 0 ? 1 : 0);
        players > 1) {
        message = "wildmend: --autoplay, --script and --monkey all play the game; give one\n";
        return 2;
    }
    return -1;
}

int RunApp(int argc, char** argv) {
    GameOptions options;
    std::string message;
    if (int code = ParseCommandLine(argc, argv, options, message); code >= 0) {
        std::fputs(message.c_str(), code == 0 ? stdout : stderr);
        return code;
    }
    // Comes before any Game is built, so checking a save boots nothing.
    if (options.CheckSave) return CheckSave(options.DataDir.empty() ? DefaultDataDir() : options.DataDir, std::cout);

    // Held by pointer so the browser branch can hand the game over to its loop; the reference
    // below stays valid, since moving the pointer does not move the game.
    auto running = std::make_unique<Game>(options);
    Game& game = *running;
    std::string error;
    if (!game.Boot(error)) {
        std::fprintf(stderr, "wildmend: %s\n", error.c_str());
        return 1;
    }
    // After the boot: the display's own handler would only be heard at the
    // next event pump, and never in a headless run.
    HonourTermination();
#ifdef __EMSCRIPTEN__
    if (!options.Headless) {
        // Static because the callback goes on using it after control has left this function for
        // good.
        static BrowserLoop loop;
        loop.RunningGame = std::move(running);
        emscripten_set_main_loop_arg(StepBrowserFrame, &loop, 0, true); // does not return
        return 0;
    }
#endif
    auto& engine = game.GetEngine();
    // Null unless the system exists, so the pointer also serves below as the test for a touch run.
    auto* monkey = engine.GetSystem<MonkeyDriver>();
    // Thousands of touches: only what may be wrong, then the summary.
    if (monkey) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    auto logSummaries = [&] {
        if (auto* autoplay = engine.GetSystem<AutoPlayDriver>()) autoplay->LogSummary();
        if (monkey) monkey->LogSummary();
    };
    engine::ScriptRunner* script = nullptr;
    if (!options.Script.empty()) {
        // Loaded after the boot and before the first frame, so a script that cannot be read ends
        // the run without a step.
        script = &engine.GetOrAddSystem<engine::ScriptRunner>();
        if (!script->Load(options.Script, error)) return 1; // the runner has logged the line and reason
    }
    if (options.Headless) {
        double elapsed = 0;
        auto frameStart = std::chrono::steady_clock::now();
        // With no positive limit, time never ends the loop. The small tolerance absorbs rounding
        // in the summed steps: without it, 60 steps of 1/60 could fall just short of 1 second and
        // cause an extra, almost empty step.
        while (!engine.QuitRequested() && !Terminated() && (options.Seconds <= 0 || elapsed < options.Seconds - 1e-9) &&
               !(script && script->IsFinished()) && !(monkey && monkey->Finished())) {
            double delta = HEADLESS_FRAME;
            // Shortens the last step to land on the limit: 0.02 s runs as one step of about 0.0167
            // and one of about 0.0033.
            if (options.Seconds > 0 && options.Seconds - elapsed < delta) delta = options.Seconds - elapsed;
            game.Step(delta);
            elapsed += delta;
            if (options.RealTime) {
                // Moves the deadline on from the previous one, not from the present time, so sleep
                // errors do not add up and a slow frame is made good by shorter waits after it.
                frameStart += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(delta));
                std::this_thread::sleep_until(frameStart);
            }
            // A plain headless run therefore steps exactly once, which gives a screenshot its
            // frame.
            if (options.Seconds <= 0 && !script && !options.AutoPlay && !monkey) break; // nothing asked to keep it running
        }
        // A touch run raised the console level to Warning; it must drop back before the closing
        // lines and summaries, or they would not be shown.
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        engine::Log::Info("Wildmend stopped after " + std::to_string(elapsed) + " s");
        logSummaries();
        // A failed script wins over the screenshot, which is then not written.
        if (script && script->ExitCode() != 0) return 1; // the runner has logged the line and reason
        return SaveScreenshot(options) ? 0 : 1;
    }
    auto last = std::chrono::steady_clock::now();
    while (!engine.QuitRequested() && !Terminated() && !(monkey && monkey->Finished())) {
        auto now = std::chrono::steady_clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        // Caps the step after a stall: a 2 s pause advances the game by only 0.25 s, not in one
        // huge jump.
        game.Step(delta > 0.25 ? 0.25 : delta);
        // Away or still, the loop rests until something happens.
        if (auto* display = engine::Display::Get()) display->WaitWhileIdle();
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    logSummaries();
    return SaveScreenshot(options) ? 0 : 1;
}

} // namespace wildmend
