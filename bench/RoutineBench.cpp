// One frame of 10,000 components, each with a routine waiting on game time.
// Target: at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr int ROUTINES = 10000;

engine::Routine WaitForever(float seconds, long* wakes) {
    engine::WaitForSeconds wait{seconds};
    while (true) {
        co_await wait;
        ++*wakes;
    }
}

struct Waiter : engine::Component {
    float Seconds = 1000;
    long* Wakes = nullptr;

protected:
    void Start() override { StartRoutine(WaitForever(Seconds, Wakes)); }
};

// seconds: how long each wait is (1000: none is due; 0: every routine resumes every frame).
void RunFrames(benchmark::State& state, float seconds) {
    engine::Engine engine;
    engine.SetClock(std::make_unique<engine::SteppedWallClock>(0));
    long wakes = 0;
    for (int i = 0; i < ROUTINES; ++i) {
        auto* waiter = engine.CreateObject("Waiter")->AddComponent<Waiter>();
        waiter->Seconds = seconds;
        waiter->Wakes = &wakes;
    }
    engine.Step(1.0 / 60); // Start, and the routines reach their first wait
    for (auto _ : state)
        engine.Step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(engine.Routines().Count());
    benchmark::DoNotOptimize(wakes);
}

void BM_FrameWith10kWaitingRoutines(benchmark::State& state) {
    RunFrames(state, 1000);
}
BENCHMARK(BM_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kRoutinesResuming(benchmark::State& state) {
    RunFrames(state, 0);
}
BENCHMARK(BM_FrameWith10kRoutinesResuming)->Unit(benchmark::kMicrosecond);

} // namespace
