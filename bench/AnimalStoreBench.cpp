// What one status change costs as the save grows, on the real store on disk:
// the store write of the change (one transaction), and the frame of the change
// in the rescue centre beside a plain frame of the same screen.
#include "AnimalStoreBench.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "ScreenBench.h"
#include "animals/AnimalManager.h"
#include "app/Game.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "flow/GuiManager.h"
#include "persistence/DataManager.h"

namespace wildmend::bench {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Ids count up from 0, and the remainders spread the animals over types and places: id 23 gets
// place 3 and a travel time of 4 * 23 + 8 = 100. The divisor is one less than the number of types,
// so the last entry of ANIMAL_TYPE_VALUES is not used.
std::shared_ptr<AnimalData> MakeAnimal(int32_t id, AnimalStatus status) {
    auto animal = std::make_shared<AnimalData>();
    animal->Id = id;
    animal->Type = ANIMAL_TYPE_VALUES[static_cast<size_t>(id) % (ANIMAL_TYPE_VALUES.size() - 1)];
    animal->MapLocation = id % 20;
    animal->TravelDistance = 12.5f;
    animal->MaxTravelTime = 4.0f * static_cast<float>(id) + 8.0f;
    animal->PuzzleMatchLevel = -1;
    animal->Status = status;
    animal->StatusChangeTime = DateTime::FromUnixSeconds(1798761600.0);
    animal->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 200});
    animal->Reward2 = std::make_shared<Reward>(Reward{CommodityType::Water, 25});
    animal->Reward3 = std::make_shared<Reward>(Reward{CommodityType::Food, 15});
    return animal;
}

// A folder that lives as long as the object. Declare it before whatever opens files in it: locals
// are destroyed in reverse order, so the folder is then removed last.
struct Scratch {
    fs::path Path;
    Scratch() {
        static int counter = 0;
        // The process id keeps concurrent runs apart, the counter the folders within one run;
        // clearing the path first drops leftovers of an earlier process with the same id.
        Path = fs::temp_directory_path() /
               ("wildmend-bench-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Scratch() {
        // The error_code overload reports a failure instead of throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper
// middle value: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One status change's store write: the record of the change, kept in one
// transaction as the animal manager keeps it.
void BM_StatusChangeStoreWrite(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Scratch dir;
    WriteAnimalSave(dir.Path, static_cast<int>(state.range(0)));
    auto prefs = engine::Prefs::Open(dir.Path / "prefs.db");
    // WriteAnimalSave leaves no store current, so this one has to be set before the load.
    engine::Prefs::SetCurrent(prefs.get());
    DataManager::Load();
    auto animal = DataManager::LoadAnimals()->back();
    bool flip = false;
    std::vector<double> times;
    for (auto _ : state) {
        // The animal was saved in reception and the first pass moves it to the shelter, so every
        // write carries a changed status.
        animal->Status = (flip = !flip) ? AnimalStatus::InShelter : AnimalStatus::InReception;
        auto start = Clock::now();
        {
            // The inner block destroys the batch before the clock is read again, so the end of the
            // transaction is timed too.
            engine::Prefs::Batch batch(prefs.get());
            DataManager::SaveAnimal(animal);
        }
        times.push_back(Ms(Clock::now() - start) * 1000);
    }
    double total = 0;
    for (double t : times) total += t;
    // A mean, unlike the medians of the frame benchmark. FrameTable.cpp looks this counter up by
    // name.
    state.counters["write_us"] = times.empty() ? 0 : total / static_cast<double>(times.size());
    DataManager::Reset();
    engine::Prefs::SetCurrent(nullptr);
    state.SetComplexityN(state.range(0));
}

// The rescue centre with six cards in a save of N animals; every other frame
// one card's animal changes room (reception and shelter in turn), timed with
// the frame. change_ms is the median of those frames, plain_ms of the others.
void BM_StatusChangeFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Scratch dir;
    WriteAnimalSave(dir.Path, static_cast<int>(state.range(0)), 6);
    GameOptions options;
    options.Headless = true;
    options.DataDir = dir.Path;
    options.Seed = 1234;
    options.ClockStart = 1798761600.0;
    auto game = std::make_unique<Game>(options);
    std::string error;
    if (!game->Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& runner = game->GetEngine().GetOrAddSystem<engine::ScriptRunner>();
    runner.LoadFromString("wait 2\ntap PlayButton\nwait 3", error);
    // Stops when the script ends, or after 7200 steps (120 simulated seconds) if it never does.
    for (int i = 0; i < 60 * 120 && !runner.IsFinished(); ++i) game->Step(1.0 / 60.0);
    if (runner.ExitCode() != 0 || !AnimalManager::Exists() || !GuiManager::Exists()) {
        state.SkipWithError("the map was not reached");
        return;
    }
    GuiManager::Instance()->OnGoToRescueCentreEvent();
    // Three simulated seconds on the new screen before anything is timed.
    for (int i = 0; i < 60 * 3; ++i) game->Step(1.0 / 60.0);
    AnimalManager* manager = AnimalManager::Instance();
    auto animal = manager->Animals().back();
    std::vector<double> plain, changed;
    bool flip = false;
    int64_t frame = 0;
    for (auto _ : state) {
        // Frames 0, 2, 4 are plain and 1, 3, 5 carry a change, so both sets are gathered under the
        // same conditions.
        const bool change = frame++ % 2 == 1;
        auto start = Clock::now();
        if (change)
            manager->ChangeStatus(animal, (flip = !flip) ? AnimalStatus::InShelter : AnimalStatus::InReception);
        game->Step(1.0 / 60.0);
        (change ? changed : plain).push_back(Ms(Clock::now() - start));
    }
    state.counters["plain_ms"] = Median(plain);
    state.counters["change_ms"] = Median(changed);
    // The difference of the two medians, not a median of differences; FrameTable.cpp holds it
    // against its frame goal.
    state.counters["over_ms"] = Median(changed) - Median(plain);
    game.reset();
}

} // namespace

void WriteAnimalSave(const fs::path& dir, int count, int inCentre) {
    auto prefs = engine::Prefs::Open(dir / "prefs.db");
    engine::Prefs::SetCurrent(prefs.get());
    DataManager::Reset();
    auto& animals = *DataManager::LoadAnimals();
    // With count 10 and inCentre 6, ids 0 to 3 are completed and 4 to 9 are in reception.
    for (int i = 0; i < count; ++i)
        animals.push_back(MakeAnimal(i, i >= count - inCentre ? AnimalStatus::InReception : AnimalStatus::Completed));
    DataManager::SaveAll();
    DataManager::Reset();
    // Cleared before the local prefs goes, so no pointer to a closed store stays current.
    engine::Prefs::SetCurrent(nullptr);
}

// The sizes match STORE_SIZES in FrameTable.cpp, which finds its rows by name and argument; a size
// changed only here loses its row.
BENCHMARK(BM_StatusChangeStoreWrite)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
// 200 fixed iterations give 100 plain and 100 changed frames.
BENCHMARK(BM_StatusChangeFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

} // namespace wildmend::bench
