/*
 * Times whole game frames and sets them beside the cheapest frame a software renderer can give at
 * the same size. TimeScreenFrames boots a game in its own scratch folder, steps it through an
 * automation script to the wanted screen, then steps it once per benchmark iteration and keeps
 * each frame's milliseconds. ReportFrames turns those times into counters, using Percentile and
 * the floor that FloorFrameMs measures once and then shares between benchmarks.
 */
#include "ScreenBench.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace wildmend::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1.0 / 60.0;
constexpr int WIDTH = 540, HEIGHT = 960;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Partly reorders the caller's vector, since nth_element sorts just enough to put the wanted value
// in its place. With 600 values, p = 0.99 picks index 594 and p = 0.5 index 300, the upper of the
// two middle ones. The min keeps p = 1 inside the vector, and an empty one gives 0.
double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

double MeasureFloor() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) throw std::runtime_error(std::string("floor frame: ") + SDL_GetError());
    // A label-sized picture with soft edges, as one line of text would be.
    const int w = 300, h = 60;
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = (Uint32((x * 7 + y * 3) & 0xFF) << 24) | 0x3B2F2Au;
    SDL_Texture* text = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(text, nullptr, pixels.data(), w * 4);
    // Without blend mode the copy would ignore alpha and cost less than real text does.
    SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
    std::vector<double> times;
    for (int i = 0; i < 400; ++i) {
        auto start = Clock::now();
        SDL_SetRenderDrawColor(renderer, 190, 230, 245, 255);
        SDL_RenderClear(renderer);
        SDL_Rect dst{120, 450, w, h};
        SDL_RenderCopy(renderer, text, nullptr, &dst);
        SDL_RenderPresent(renderer);
        times.push_back(Ms(Clock::now() - start));
    }
    // The texture belongs to the renderer and the renderer draws into the surface, so they go in
    // that order.
    SDL_DestroyTexture(text);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return Percentile(times, 0.5);
}

// A save folder for one benchmark, removed after it.
struct ScratchDir {
    std::filesystem::path Path;
    ScratchDir() {
        // The process id keeps concurrent runs apart, the counter the benchmarks within one run.
        static int counter = 0;
        Path = std::filesystem::temp_directory_path() /
               ("wildmend-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~ScratchDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

} // namespace

double FloorFrameMs() {
    // A static local runs the measurement on the first call only; if it throws, the next call
    // tries again.
    static const double floor = MeasureFloor();
    return floor;
}

void ReportFrames(benchmark::State& state, std::vector<double>& frameMs) {
    double floor = FloorFrameMs();
    double median = Percentile(frameMs, 0.5), p99 = Percentile(frameMs, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? median / floor : 0;
}

void TimeScreenFrames(benchmark::State& state, std::string_view script, const std::function<void(Game&)>& prepare,
                      const std::function<void(Game&, int64_t frame)>& beforeFrame, bool drawStill) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Takes the floor now, before a game exists, so that ReportFrames later just reads the stored
    // value.
    FloorFrameMs();
    // Declared before the game, so it is destroyed after it and the folder outlives its user.
    ScratchDir dir;
    GameOptions options;
    options.Headless = true;
    options.DataDir = dir.Path;
    options.Seed = 1234;
    options.ClockStart = 1798761600.0;
    options.Width = WIDTH;
    options.Height = HEIGHT;
    auto game = std::make_unique<Game>(options);
    std::string error;
    if (!game->Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& runner = game->GetEngine().GetOrAddSystem<engine::ScriptRunner>();
    if (!runner.LoadFromString(script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Gives the script at most 7,200 steps, 120 seconds of game time, so one that never finishes
    // can't hang the run.
    for (int i = 0; i < 60 * 120 && !runner.IsFinished(); ++i)
        game->Step(FRAME);
    if (runner.ExitCode() != 0 || !runner.IsFinished()) {
        state.SkipWithError(("the script did not reach the screen: " + runner.Error()).c_str());
        return;
    }
    if (prepare) prepare(*game);
    auto* render = game->GetEngine().GetSystem<engine::RenderSystem>();
    engine::Renderer* renderer = render ? render->GetRenderer() : nullptr;
    if (renderer) renderer->MeasureDrawTime(true);
    // A baseline, so that drawing done before the timed loop stays out of draw_share.
    double drawStart = renderer ? renderer->DrawSeconds() : 0;
    std::vector<double> times;
    double totalMs = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        if (beforeFrame) {
            state.PauseTiming();
            beforeFrame(*game, frame++);
            state.ResumeTiming();
        }
        if (drawStill && render) render->Invalidate();
        // Each frame is clocked here as well, because percentiles need the single times and the
        // library keeps only a total.
        auto start = Clock::now();
        game->Step(FRAME);
        times.push_back(Ms(Clock::now() - start));
        totalMs += times.back();
    }
    ReportFrames(state, times);
    // One more frame, untimed, to look at: the same picture every run, since
    // the seed, the clock and the frames are fixed (filter to one benchmark).
    if (const char* shot = std::getenv("WILDMEND_BENCH_SCREENSHOT"); shot && render) {
        render->RequestScreenshot(shot);
        game->Step(FRAME);
    }
    if (renderer) {
        renderer->MeasureDrawTime(false);
        state.counters["draw_share"] = totalMs > 0 ? (renderer->DrawSeconds() - drawStart) * 1000.0 / totalMs : 0;
    }
}

} // namespace wildmend::bench
