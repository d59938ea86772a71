// The benchmarks' main: Google Benchmark's own output, then one table of every
// screen's frames, the start-up and the peak memory, each beside its goal.
// The rows are the screen benchmarks below (their set-ups live in their files);
// a row whose benchmark was filtered out is left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// 120 frames a second with no graphics processor at all; one 60 Hz frame at worst.
constexpr double MEDIAN_GOAL_MS = 8.3;
constexpr double P99_GOAL_MS = 16.7;
constexpr double START_GOAL_MS = 40;
constexpr double MEMORY_GOAL_MB = 80;
constexpr double STORE_WRITE_GOAL_US = 100;
constexpr double CHANGE_FRAME_GOAL_MS = 1;

// The single-record save (the whole list rewritten on every change), measured
// with these benchmarks before it was replaced.
struct StoreSize {
    const char* Animals;
    double WriteUs;
    double OverMs;
};
const StoreSize STORE_SIZES[] = {{"10", 105, 0.15}, {"1000", 6743, 9.74}, {"10000", 99715, 146.1}};
constexpr double START_MANY_BEFORE_MS = 108.8;
// A record each, read as JSON documents before the quick reader of the written
// form (measured beside the quick reader, on the same machine at the same time).
constexpr double START_MANY_DOCUMENTS_MS = 73.9;

struct Row {
    const char* Benchmark;
    const char* Screen;
};

const Row ROWS[] = {
    {"BM_TitleScreen", "main menu"},
    {"BM_StillTitle", "main menu at rest (a still frame, not drawn)"},
    {"BM_MapScreenWithPopup", "map: 20 markers, vehicle driving, popup open"},
    {"BM_LevelCascade", "level mid-cascade"},
    {"BM_RescueCentreScreen", "rescue centre with six cards"},
    {"BM_MergeScreen", "merge board full, mid-merge"},
};

const char* Verdict(double value, double goal) { return value <= goal ? "pass" : "MISS"; }

// Passes everything to the reporter the command line asked for and keeps the
// counters of each benchmark's last run for the table.
class FrameTableReporter : public benchmark::BenchmarkReporter {
public:
    explicit FrameTableReporter(benchmark::BenchmarkReporter* display) : _display(display) {}

    bool ReportContext(const Context& context) override { return _display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        _display->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            auto& kept = _counters[run.run_name.function_name];
            for (const auto& [name, counter] : run.counters) kept[name] = counter.value;
            // Also under "<name>/<argument>", for a benchmark run at several sizes.
            if (!run.run_name.args.empty()) {
                auto& sized = _counters[run.run_name.function_name + "/" + run.run_name.args];
                for (const auto& [name, counter] : run.counters) sized[name] = counter.value;
            }
            _labels[run.run_name.function_name] = run.report_label;
        }
    }

    void Finalize() override {
        _display->Finalize();
        PrintTable();
    }

private:
    const std::map<std::string, double>* Find(const std::string& benchmark) const {
        auto it = _counters.find(benchmark);
        return it == _counters.end() ? nullptr : &it->second;
    }

    static double Get(const std::map<std::string, double>& counters, const char* name) {
        auto it = counters.find(name);
        return it == counters.end() ? 0 : it->second;
    }

    void PrintTable() const {
        std::vector<const Row*> rows;
        for (const Row& row : ROWS)
            if (Find(row.Benchmark)) rows.push_back(&row);
        const auto* start = Find("BM_StartUpToTitle");
        const auto* memory = Find("BM_PeakMemory");
        const bool store = Find("BM_StatusChangeStoreWrite") || Find("BM_StatusChangeFrame") ||
                           Find("BM_StartUpWithManyAnimals");
        if (rows.empty() && !start && !memory && !store) return;
        std::printf("\nEvery screen at 540 x 960, headless software renderer (goals: median <= %.1f ms, "
                    "99th percentile <= %.1f ms)\n",
                    MEDIAN_GOAL_MS, P99_GOAL_MS);
        std::printf("%-46s %14s %14s %11s %9s\n", "screen", "median ms", "p99 ms", "in drawing", "floor ms");
        for (const Row* row : rows) {
            const auto& c = *Find(row->Benchmark);
            double median = Get(c, "median_ms"), p99 = Get(c, "p99_ms");
            std::printf("%-46s %9.2f %4s %9.2f %4s %10.0f%% %9.2f\n", row->Screen, median,
                        Verdict(median, MEDIAN_GOAL_MS), p99, Verdict(p99, P99_GOAL_MS),
                        100 * Get(c, "draw_share"), Get(c, "floor_ms"));
        }
        if (start) {
            double median = Get(*start, "start_ms");
            std::printf("start-up to the first drawn title frame: median %.1f ms %s (goal <= %.0f ms), best %.1f ms;"
                        " first start into an empty save folder %.1f ms\n",
                        median, Verdict(median, START_GOAL_MS), START_GOAL_MS, Get(*start, "best_ms"),
                        Get(*start, "first_start_ms"));
        }
        if (memory) {
            // The benchmark names the screen it ran in its label.
            std::string screen = _labels.at("BM_PeakMemory");
            for (const Row& row : ROWS)
                if (screen == row.Benchmark) screen = row.Screen;
            double peak = Get(*memory, "peak_mb");
            std::printf("peak resident memory in a fresh process on the busiest screen (%s): %.1f MB %s (goal <= %.0f MB)\n",
                        screen.c_str(), peak, Verdict(peak, MEMORY_GOAL_MB), MEMORY_GOAL_MB);
        }
        if (store) PrintStoreTable();
        std::fflush(stdout);
    }

    // A status change and the start-up as the save grows, beside the figures of
    // the single-record save these replaced (measured the same way).
    void PrintStoreTable() const {
        std::printf("\nOne status change on the store on disk (goals: store write <= %.0f us, frame <= %.1f ms over a "
                    "plain frame), and start-up with a large save\n",
                    STORE_WRITE_GOAL_US, CHANGE_FRAME_GOAL_MS);
        std::printf("%-46s %14s %14s %14s\n", "", "now", "single record", "as documents");
        for (const auto& size : STORE_SIZES) {
            std::string label = std::string(size.Animals) + " animals: store write us";
            if (const auto* c = Find(std::string("BM_StatusChangeStoreWrite/") + size.Animals)) {
                double us = Get(*c, "write_us");
                std::printf("%-46s %9.1f %4s %14.1f\n", label.c_str(), us, Verdict(us, STORE_WRITE_GOAL_US),
                            size.WriteUs);
            }
            label = std::string(size.Animals) + " animals: frame over plain, ms";
            if (const auto* c = Find(std::string("BM_StatusChangeFrame/") + size.Animals)) {
                double over = Get(*c, "over_ms");
                std::printf("%-46s %9.2f %4s %14.2f\n", label.c_str(), over, Verdict(over, CHANGE_FRAME_GOAL_MS),
                            size.OverMs);
            }
        }
        if (const auto* c = Find("BM_StartUpWithManyAnimals/10000")) {
            double ms = Get(*c, "start_ms");
            std::printf("%-46s %9.1f %4s %14.1f %14.1f\n", "10000 animals: start-up to the title, ms", ms,
                        Verdict(ms, START_GOAL_MS), START_MANY_BEFORE_MS, START_MANY_DOCUMENTS_MS);
        }
    }

    benchmark::BenchmarkReporter* _display;
    std::map<std::string, std::map<std::string, double>> _counters;
    std::map<std::string, std::string> _labels;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameTableReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
