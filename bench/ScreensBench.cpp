// Frames of the game's screens and its start-up, headless at 540 x 960.
// Targets: title at most 1.5 ms a frame, options and shop over it at most
// 2.5 ms (median); start-up to the first drawn title frame at most 40 ms.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScreenBench.h"

namespace {

using wildmend::bench::TimeScreenFrames;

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

void BM_OptionsOverTitle(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2\ntap OptionsToggle\nwait 1.5");
}

void BM_ShopOverTitle(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2\ntap ShopButton\nwait 1.5");
}

// A fresh process to the first drawn title frame and out: loading, linking,
// boot and scene loads included, as a player starting the game waits for them.
void BM_StartUpToTitle(benchmark::State& state) {
    std::error_code error;
    auto game = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "wildmend";
    auto dir = std::filesystem::temp_directory_path() / ("wildmend-bench-start-" + std::to_string(getpid()));
    std::vector<double> times;
    for (auto _ : state) {
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directories(dir, error);
        std::string exe = game.string(), data = dir.string();
        // One frame of 1/60 s: the title's first.
        const char* argv[] = {exe.c_str(), "--headless", "--seconds", "0.0167", "--data-dir", data.c_str(), nullptr};
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execv(exe.c_str(), const_cast<char* const*>(argv));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the game did not start: " + exe).c_str());
            break;
        }
    }
    std::filesystem::remove_all(dir, error);
    std::sort(times.begin(), times.end());
    state.counters["start_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["best_ms"] = times.empty() ? 0 : times.front();
}

} // namespace

BENCHMARK(BM_FloorFrame)->Iterations(1);
WILDMEND_SCREEN_BENCHMARK(BM_TitleScreen);
WILDMEND_SCREEN_BENCHMARK(BM_OptionsOverTitle);
WILDMEND_SCREEN_BENCHMARK(BM_ShopOverTitle);
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
