#pragma once
// Frame benchmarks of whole game screens, headless at 540 x 960, beside the
// fill-once floor frame measured in the same run. A screen's benchmark is
//
//   void BM_MyScreen(benchmark::State& state) {
//       wildmend::bench::TimeScreenFrames(state, "wait 2\ntap PlayButton\nwait 3");
//   }
//   WILDMEND_SCREEN_BENCHMARK(BM_MyScreen);
//
// where the automation script (see ScriptRunner) leads from the title to the
// screen. Each iteration is one frame of 1/60 s; the counters say the median
// and 99th percentile frame, the floor frame, and the median over the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace wildmend {
class Game;
}

namespace wildmend::bench {

// The bare frame: a software renderer at 540 x 960 cleared once, one
// text-sized picture blended on it, presented. Median ms, measured once a run.
double FloorFrameMs();

// Boots the game headless (fixed seed and clock, a fresh save folder), plays
// script to reach the screen, lets prepare set the scene up further (when
// given), then times one frame per iteration; beforeFrame (when given) runs
// untimed before each timed frame, to keep something moving. Besides
// ReportFrames' counters, draw_share: the part of the frames' time spent
// inside the renderer's drawing calls.
//
// Every timed frame is drawn, as if something on it moved, unless drawStill is
// false: then a frame that would draw what is on screen is left undrawn, as
// the game does (the cost of a still screen).
void TimeScreenFrames(benchmark::State& state, std::string_view script,
                      const std::function<void(Game&)>& prepare = {},
                      const std::function<void(Game&, int64_t frame)>& beforeFrame = {}, bool drawStill = true);

// Frame times in ms into the state's counters: median_ms, p99_ms, floor_ms, x_floor.
void ReportFrames(benchmark::State& state, std::vector<double>& frameMs);

} // namespace wildmend::bench

#define WILDMEND_SCREEN_BENCHMARK(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime()
