// Frames of the game's screens and its start-up, headless at 540 x 960.
// Targets: title at most 1.5 ms a frame, options and shop over it at most
// 2.5 ms, a caption screen at most 2 ms (median); start-up to the first drawn
// title frame at most 40 ms.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScreenBench.h"
#include "app/Game.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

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

void BM_MapCaptionScreen(benchmark::State& state) {
    TimeScreenFrames(state, "wait 2\ntap PlayButton\nwait 3");
}

// From nothing to the first frame that shows the title, boot and scene loads included.
void BM_StartUpToTitle(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto dir = std::filesystem::temp_directory_path() / ("wildmend-bench-start-" + std::to_string(getpid()));
    std::vector<double> times;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        wildmend::GameOptions options;
        options.Headless = true;
        options.DataDir = dir;
        options.Seed = 1234;
        options.ClockStart = 1798761600.0;
        auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<wildmend::Game>(options);
        std::string error;
        if (!game->Boot(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto* render = game->GetEngine().GetSystem<engine::RenderSystem>();
        int frames = 0;
        do {
            game->Step(1.0 / 60.0);
        } while (++frames < 600 && !(render->FramesRendered() > 0 && engine::UiLocator::FindCentre("PlayButton")));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
        if (frames >= 600) {
            state.SkipWithError("the title never showed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["start_ms"] = times.empty() ? 0 : times[times.size() / 2];
    wildmend::bench::ReportFrames(state, times);
}

} // namespace

BENCHMARK(BM_FloorFrame)->Iterations(1);
WILDMEND_SCREEN_BENCHMARK(BM_TitleScreen);
WILDMEND_SCREEN_BENCHMARK(BM_OptionsOverTitle);
WILDMEND_SCREEN_BENCHMARK(BM_ShopOverTitle);
WILDMEND_SCREEN_BENCHMARK(BM_MapCaptionScreen);
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
