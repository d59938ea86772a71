// The cost of one preference write (a durable upsert of one key) and one read,
// on a store in a temporary folder. Target for a write: at most 200 us.
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BenchStore {
public:
    BenchStore()
        : _folder(fs::temp_directory_path() / ("wildmend-prefs-bench-" + std::to_string(::getpid()))),
          _prefs(engine::Prefs::Open(_folder / "prefs.db")) {
        // A store of about the game's size, so lookups walk a realistic index.
        for (int i = 0; i < 50; ++i)
            _prefs->SetInt("key" + std::to_string(i), i);
        _prefs->SetString("UserProgress", std::string(2000, 'p'));
    }
    ~BenchStore() {
        _prefs.reset();
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    engine::Prefs& Get() { return *_prefs; }

private:
    fs::path _folder;
    std::unique_ptr<engine::Prefs> _prefs;
};

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store;
    if (!store.Get().IsPersistent()) state.SkipWithError("no writable temporary folder");
    int value = 0;
    for (auto _ : state)
        store.Get().SetInt("num_coins", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PrefsSetString(benchmark::State& state) {
    BenchStore store;
    if (!store.Get().IsPersistent()) state.SkipWithError("no writable temporary folder");
    std::string progress(2000, 'a');
    for (auto _ : state) {
        progress[0] = static_cast<char>('a' + (progress[0] - 'a' + 1) % 26);
        store.Get().SetString("UserProgress", progress);
    }
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore store;
    store.Get().SetInt("num_coins", 120);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Get().GetInt("num_coins"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
