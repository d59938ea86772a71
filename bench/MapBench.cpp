// The map screen: a frame with the whole landscape in view, the vehicle driving,
// the map panel and 20 animal markers with their rings over the places, also
// with the rescue popup open (targets: median at most 16.7 ms, 99th
// percentile at most 25 ms, headless at 540 x 960, beside the floor frame), and
// the map's per-event work: one road route search over the shipped map and one
// free-place draw (each far under 0.1 ms).
#include <filesystem>
#include <memory>
#include <string>

#include "ScreenBench.h"
#include "animals/AnimalManager.h"
#include "app/Game.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Transform.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "map/CameraController.h"
#include "map/MapController.h"
#include "map/MapLocation.h"

namespace {

using namespace wildmend;

constexpr const char* TO_MAP = "wait 2\ntap PlayButton\nwait 3";
constexpr int MARKERS = 20;
// The farthest place: the truck drives all through the measured frames.
constexpr int FAR_PLACE = 10;

MapController* Map() { return GameManager::Exists() ? GameManager::Instance()->Map.Get() : nullptr; }

// Twenty animals waiting over the places, one of them with the vehicle on its way,
// and the camera zoomed out over the whole map.
void Crowd(Game&) {
    MapController* map = Map();
    if (!map || !AnimalManager::Exists()) return;
    AnimalList& animals = AnimalManager::Instance()->Animals();
    for (int i = static_cast<int>(animals.size()); i < MARKERS; ++i) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = i;
        animal->Type = i % 2 ? AnimalType::Puppy : AnimalType::Raccoon;
        animal->MapLocation = i % map->MapLocationCount();
        animals.push_back(animal);
        map->CreateAnimalButton(animal);
    }
    animals[FAR_PLACE]->MapLocation = FAR_PLACE;
    AnimalManager::Instance()->ChangeStatus(animals[FAR_PLACE], AnimalStatus::WaitingRescue);
    if (CameraController* camera = map->Camera.Get()) {
        camera->Follow(nullptr);
        camera->SetView({0, 0, -3}, {55, 180, 0}, camera->Limits().MaxDistance);
    }
}

void BM_MapScreen(benchmark::State& state) { bench::TimeScreenFrames(state, TO_MAP, Crowd); }

// The same with the rescue popup open over it, scaled up and settled.
void BM_MapScreenWithPopup(benchmark::State& state) {
    bench::TimeScreenFrames(state, TO_MAP, [](Game& game) {
        Crowd(game);
        if (AnimalManager::Exists())
            Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(AnimalManager::Instance()->Animals().front()));
        for (int i = 0; i < 30; ++i) game.Step(1.0 / 60.0);
    });
}

// A game on the map for a per-event benchmark, gone with it: the 3D registries
// are process-wide, and a map left alive would be drawn by the next benchmark.
std::unique_ptr<Game> BootToMap() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    GameOptions options;
    options.Headless = true;
    options.WithDisplay = false;
    options.DataDir = std::filesystem::temp_directory_path() / "wildmend-bench-map";
    std::filesystem::remove_all(options.DataDir);
    options.Seed = 1234;
    options.ClockStart = 1798761600.0;
    auto game = std::make_unique<Game>(options);
    std::string error;
    if (!game->Boot(error)) return nullptr;
    auto& runner = game->GetEngine().GetOrAddSystem<engine::ScriptRunner>();
    if (!runner.LoadFromString(TO_MAP, error)) return nullptr;
    for (int i = 0; i < 60 * 20 && !runner.IsFinished(); ++i) game->Step(1.0 / 60.0);
    return Map() ? std::move(game) : nullptr;
}

void BM_RouteSearch(benchmark::State& state) {
    auto game = BootToMap();
    if (!game) {
        state.SkipWithError("the map did not load");
        return;
    }
    MapController* map = Map();
    engine::Vector3 from = map->GetMapLocation(FAR_PLACE)->LocalPosition();
    engine::Vector3 to = map->GetMapLocation(FAR_PLACE - 1)->LocalPosition();
    std::vector<engine::Vector3> route;
    float length = 0;
    for (auto _ : state) {
        map->CalculateRoute(from, to, route, length);
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["points"] = static_cast<double>(route.size());
    state.counters["length"] = length;
}

void BM_FreePlaceDraw(benchmark::State& state) {
    auto game = BootToMap();
    if (!game) {
        state.SkipWithError("the map did not load");
        return;
    }
    MapController* map = Map();
    auto animal = std::make_shared<AnimalData>();
    animal->Id = 99;
    animal->MaxTravelTime = 8;
    for (auto _ : state) {
        animal->MapLocation = -1;
        map->AssignMapLocation(animal);
        benchmark::DoNotOptimize(animal->MapLocation);
    }
}

} // namespace

WILDMEND_SCREEN_BENCHMARK(BM_MapScreen);
WILDMEND_SCREEN_BENCHMARK(BM_MapScreenWithPopup);
BENCHMARK(BM_RouteSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreePlaceDraw)->Unit(benchmark::kMicrosecond);
