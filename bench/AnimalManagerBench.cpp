// The animal manager's per-event work as the number of animals grows:
// ChangeStatus with the synchronous work it triggers, and one unlock check.
#include <benchmark/benchmark.h>

#include <memory>

#include "animals/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/Events.h"
#include "persistence/DataManager.h"

namespace wildmend {

class AnimalManagerProbe {
public:
    static void CheckAnimalConditions(AnimalManager& manager) { manager.CheckAnimalConditions(); }
};

namespace {

// What the map panel does on every status change: recount waiting animals.
class WaitingBadge : public engine::Component {
public:
    int Waiting = 0;

protected:
    void Awake() override {
        Events::Instance().AddListener<AnimalStatusUpdated>(this, &WaitingBadge::OnStatus, false);
    }

private:
    void OnStatus(const AnimalStatusUpdated&) {
        auto* manager = AnimalManager::Instance();
        Waiting = manager->AreAnimalsWaitingInMap() + manager->AreAnimalsWaitingInRescueCentre();
    }
};

// An engine with an animal manager holding the five scripted templates of
// the game, all live, followed by random animals up to `count`; every animal
// but the last is completed, so an unlock check walks the whole list and
// makes nothing.
class World {
public:
    explicit World(int count, bool withBadge) {
        engine::Log::SetConsoleEnabled(false);
        DataManager::Reset();
        _engine.SetClock(std::make_unique<engine::SteppedWallClock>(1798761600.0));
        auto* object = _engine.CreateObject("Managers");
        Manager = object->AddComponent<AnimalManager>();
        Manager->SetAnimalProgression(AnimalProgression::Load());
        if (withBadge) object->AddComponent<WaitingBadge>();
        _engine.StepFrames(1);
        for (const auto& t : Manager->GetAnimalProgression().Animals) {
            if (static_cast<int>(Manager->Animals().size()) >= count) break;
            auto animal = std::make_shared<AnimalData>(*t);
            Manager->Animals().push_back(animal);
        }
        while (static_cast<int>(Manager->Animals().size()) < count)
            Manager->CreateNewRandomAnimal();
        for (auto& animal : Manager->Animals())
            animal->Status = AnimalStatus::Completed;
        Manager->Animals().back()->Status = AnimalStatus::InReception;
    }
    ~World() { engine::Log::SetConsoleEnabled(true); }

    // Stopped routines leave the scheduler at the next frame.
    void Flush() { _engine.Step(0); }

    AnimalManager* Manager = nullptr;

private:
    engine::Engine _engine;
};

// One status change into a timed room: the record, the store, the event and
// its handlers, the timer routine's first pass and the delayed check being
// scheduled. The routines are stopped in the loop, so their teardown counts
// too; a frame, untimed, clears them out of the scheduler now and then.
void ChangeStatus(benchmark::State& state, bool withBadge) {
    World world(static_cast<int>(state.range(0)), withBadge);
    auto animal = world.Manager->Animals().back();
    int64_t n = 0;
    for (auto _ : state) {
        world.Manager->ChangeStatus(animal, AnimalStatus::InExamination);
        world.Manager->StopAllRoutines();
        if (++n % 64 == 0) {
            state.PauseTiming();
            world.Flush();
            state.ResumeTiming();
        }
    }
    state.SetComplexityN(state.range(0));
}

void BM_ChangeStatus(benchmark::State& state) {
    ChangeStatus(state, false);
}
void BM_ChangeStatusWithWaitingBadge(benchmark::State& state) {
    ChangeStatus(state, true);
}

void BM_UnlockCheck(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), false);
    const size_t before = world.Manager->Animals().size();
    for (auto _ : state)
        AnimalManagerProbe::CheckAnimalConditions(*world.Manager);
    if (world.Manager->Animals().size() != before) state.SkipWithError("the check made an animal");
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ChangeStatus)->Arg(10)->Arg(100)->Arg(1000)->Complexity();
BENCHMARK(BM_ChangeStatusWithWaitingBadge)->Arg(10)->Arg(100)->Arg(1000)->Complexity();
BENCHMARK(BM_UnlockCheck)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

} // namespace
} // namespace wildmend
