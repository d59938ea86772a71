// Frames of the title and what opens over it, headless at 540 x 960; then what
// only a fresh process shows: the start-up to the first drawn title frame and
// the peak resident memory on the busiest screen. Goals in FrameTable.cpp.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AnimalStoreBench.h"
#include "ScreenBench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using wildmend::bench::TimeScreenFrames;
using Clock = std::chrono::steady_clock;

void BM_FloorFrame(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        // Already measured once for the run; report it alone for the table.
    }
    times.push_back(wildmend::bench::FloorFrameMs());
    wildmend::bench::ReportFrames(state, times);
}

void BM_TitleScreen(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2");
}

// The title once its button has stopped breathing: nothing moves, nothing is drawn.
void BM_StillTitle(benchmark::State& state) {
    TimeScreenFrames(state, "wait 8", {}, {}, false);
}

void BM_OptionsOverTitle(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2\ntap OptionsToggle\nwait 1.5");
}

void BM_ShopOverTitle(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2\ntap ShopButton\nwait 1.5");
}

fs::path BesideThisProgram(const char* name) {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / name;
}

// A child process with its standard output to /dev/null and its standard error
// to errorOut (or /dev/null too when it is -1); its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, int errorOut = -1) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errorOut >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorOut, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Milliseconds from spawning the game to its line that the headless run has
// ended: after the last frame, before anything is torn down. -1 if it failed.
double TimeOneStart(const fs::path& game, const fs::path& dataDir) {
    // Three frames of 1/60 s: the boot frame asks for the title, the next loads
    // it, the third is the first to draw its pictures and text.
    // A returning player's pictures come from the cache folder, beside the save.
    std::vector<std::string> args = {game.string(), "--headless", "--seconds", "0.05",
                                     "--data-dir", (dataDir / "save").string(),
                                     "--cache-dir", (dataDir / "cache").string()};
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    auto start = Clock::now();
    pid_t pid = Spawn(args, pipeEnds[1]);
    close(pipeEnds[1]);
    double ms = -1;
    std::string seen;
    char buffer[4096];
    ssize_t got;
    while (pid > 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<size_t>(got));
        if (ms < 0 && seen.find("Wildmend stopped after") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(pipeEnds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Fresh processes to the first drawn title frame, as a player starting the game
// waits for it: loading and linking, boot, the save store, the scene loads and
// the pictures of that frame. Each iteration starts with the save folder of the
// one before (a returning player); first_start_ms is the median of starts into
// an empty save folder (the first time ever, when the store is made).
void BM_StartUpToTitle(benchmark::State& state) {
    const fs::path game = BesideThisProgram("wildmend");
    const fs::path dir = fs::temp_directory_path() / ("wildmend-bench-start-" + std::to_string(getpid()));
    std::error_code error;
    std::vector<double> first, again;
    for (int i = 0; i < 5; ++i) {
        fs::remove_all(dir, error);
        fs::create_directories(dir, error);
        first.push_back(TimeOneStart(game, dir));
    }
    for (auto _ : state) again.push_back(TimeOneStart(game, dir));
    fs::remove_all(dir, error);
    if (std::count(first.begin(), first.end(), -1.0) + std::count(again.begin(), again.end(), -1.0) > 0) {
        state.SkipWithError(("the game did not start: " + game.string()).c_str());
        return;
    }
    state.counters["start_ms"] = Median(again);
    state.counters["best_ms"] = again.empty() ? 0 : *std::min_element(again.begin(), again.end());
    state.counters["first_start_ms"] = Median(first);
}

// The same with a returning player's save of 10,000 animals.
void BM_StartUpWithManyAnimals(benchmark::State& state) {
    const fs::path game = BesideThisProgram("wildmend");
    const fs::path dir = fs::temp_directory_path() / ("wildmend-bench-many-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    // The save folder TimeOneStart gives the game.
    wildmend::bench::WriteAnimalSave(dir / "save", static_cast<int>(state.range(0)));
    std::vector<double> times;
    // The first start may convert or tidy the save; the player waits for that once.
    const double first = TimeOneStart(game, dir);
    for (auto _ : state) times.push_back(TimeOneStart(game, dir));
    fs::remove_all(dir, error);
    if (first < 0 || std::count(times.begin(), times.end(), -1.0) > 0) {
        state.SkipWithError(("the game did not start: " + game.string()).c_str());
        return;
    }
    state.counters["start_ms"] = Median(times);
    state.counters["first_start_ms"] = first;
}

// The busiest screen by what it holds: the whole map in 3D with its markers and
// the rescue popup's pictures over it.
constexpr const char* BUSIEST_SCREEN = "BM_MapScreenWithPopup";

// This program run again for that screen's benchmark alone; its peak resident
// set (the benchmark's own few megabytes included) as the kernel counted it.
void BM_PeakMemory(benchmark::State& state) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    double peakMb = 0;
    for (auto _ : state) {
        pid_t pid = Spawn({self, std::string("--benchmark_filter=^") + BUSIEST_SCREEN + "/"});
        int status = 0;
        rusage usage{};
        if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the screen's benchmark did not run in a fresh process");
            return;
        }
        peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0); // kilobytes on Linux
    }
    state.counters["peak_mb"] = peakMb;
    state.SetLabel(BUSIEST_SCREEN);
}

} // namespace

BENCHMARK(BM_FloorFrame)->Iterations(1);
WILDMEND_SCREEN_BENCHMARK(BM_TitleScreen);
WILDMEND_SCREEN_BENCHMARK(BM_StillTitle);
WILDMEND_SCREEN_BENCHMARK(BM_OptionsOverTitle);
WILDMEND_SCREEN_BENCHMARK(BM_ShopOverTitle);
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_StartUpWithManyAnimals)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
