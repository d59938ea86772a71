// The map screen while the player drags it: every frame the finger moves, so
// the gesture's ray casts into the landscape and the interface and the camera's
// pan are all in the frame (the map frame's targets: median at most 16.7 ms,
// 99th percentile at most 25 ms, headless at 540 x 960, beside the floor frame).
#include <cmath>

#include "ScreenBench.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace {

void BM_MapScreenWhileDragging(benchmark::State& state) {
    wildmend::bench::TimeScreenFrames(state, "wait 2\ntap PlayButton\nwait 3", {},
                                      [](wildmend::Game&, int64_t frame) {
                                          // Back and forth across the middle, a full swing a second.
                                          float x = 270.0f + 150.0f * std::sin(static_cast<float>(frame) * 0.105f);
                                          engine::Vector2 at{x, 560.0f};
                                          if (frame == 0) engine::Input::BeginTouch(7, at);
                                          else engine::Input::MoveTouch(7, at);
                                      });
}

} // namespace

WILDMEND_SCREEN_BENCHMARK(BM_MapScreenWhileDragging);
