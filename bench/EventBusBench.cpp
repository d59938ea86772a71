// Raising one event to 10 handlers, beside the same 10 calls made through
// plain std::function. Target: the bus at most 5x the plain calls.
#include "foundation/Events.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace {

constexpr int HANDLERS = 10;

struct BenchEvent : wildmend::GameEvent {
    int Value = 1;
};

struct Counter : engine::Object {
    long Sum = 0;
    void OnEvent(const BenchEvent& e) { Sum += e.Value; }
};

void BM_PlainFunctionCalls(benchmark::State& state) {
    std::vector<Counter> counters(HANDLERS);
    std::vector<std::function<void(const BenchEvent&)>> calls;
    for (auto& c : counters)
        calls.push_back([&c](const BenchEvent& e) { c.OnEvent(e); });
    auto event = std::make_shared<BenchEvent>();
    for (auto _ : state) {
        const BenchEvent& e = *event;
        for (auto& call : calls)
            call(e);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].Sum);
}
BENCHMARK(BM_PlainFunctionCalls);

class BusWithHandlers {
public:
    BusWithHandlers() : _counters(HANDLERS) {
        wildmend::Events::Instance().ResetForTests();
        for (auto& c : _counters)
            wildmend::Events::Instance().AddListener<BenchEvent>(&c, &Counter::OnEvent, false);
    }
    ~BusWithHandlers() { wildmend::Events::Instance().ResetForTests(); }
    long Sum() const { return _counters[0].Sum; }

private:
    std::vector<Counter> _counters;
};

// The same event object raised again and again: the bus's own cost.
void BM_BusRaise(benchmark::State& state) {
    BusWithHandlers bus;
    auto event = std::make_shared<BenchEvent>();
    auto& events = wildmend::Events::Instance();
    for (auto _ : state) {
        events.Raise(event);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bus.Sum());
}
BENCHMARK(BM_BusRaise);

// As the game raises: a fresh event each time.
void BM_BusRaiseFreshEvent(benchmark::State& state) {
    BusWithHandlers bus;
    auto& events = wildmend::Events::Instance();
    for (auto _ : state) {
        events.Raise(std::make_shared<BenchEvent>());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bus.Sum());
}
BENCHMARK(BM_BusRaiseFreshEvent);

} // namespace
