#pragma once
// A small world for the animal manager: an engine on a manual clock, a save
// folder with its preference store, a resource manager and an animal manager
// on one object, and a recorder of the game events they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animals/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/TempSaveFolder.h"
#include "support/EventRecorder.h"
#include "foundation/Events.h"
#include "persistence/DataManager.h"
#include "persistence/ResourceManager.h"

namespace wildmend::testing {

// Templates are written as {type, condition id, condition status}; Id is the position.
struct TemplateSpec {
    AnimalType Type = AnimalType::Raccoon;
    int32_t WatchId = 0;
    AnimalStatus WatchStatus = AnimalStatus::Idle;
};

inline AnimalProgression MakeProgression(const std::vector<TemplateSpec>& specs) {
    AnimalProgression progression;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto t = std::make_shared<AnimalData>();
        t->Id = static_cast<int32_t>(i);
        t->Type = specs[i].Type;
        t->MaxTravelTime = 10.0f + static_cast<float>(i);
        t->Problem = AnimalProblem::Injured;
        t->UnlockCondition = std::make_shared<AnimalStatusCondition>(
            AnimalStatusCondition{specs[i].WatchId, specs[i].WatchStatus});
        t->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 150});
        t->Reward2 = std::make_shared<Reward>(Reward{CommodityType::Water, 20});
        t->Reward3 = std::make_shared<Reward>(Reward{CommodityType::Food, 10});
        progression.Animals.push_back(t);
    }
    return progression;
}

class AnimalWorld : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    // 2027-01-01T00:00:00Z
    static constexpr double CLOCK_START = 1798761600.0;

protected:
    void SetUp() override {
        DataManager::Reset();
        engine::Random::InitState(42);
        _prefs = engine::Prefs::Open(_dir.Path() / "prefs.db");
        engine::Prefs::SetCurrent(_prefs.get());
        _engine = std::make_unique<engine::Engine>();
        auto clock = std::make_unique<engine::SteppedWallClock>(CLOCK_START);
        Clock = clock.get();
        _engine->SetClock(std::move(clock));
        Recorder = _engine->CreateObject("Recorder")->AddComponent<EventRecorder>();
        Managers = _engine->CreateObject("Managers");
        Resources = Managers->AddComponent<ResourceManager>();
    }
    void TearDown() override {
        _engine.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    // Adds the animal manager with these templates and runs its first frame.
    AnimalManager* StartManager(AnimalProgression progression) {
        Manager = Managers->AddComponent<AnimalManager>();
        Manager->SetAnimalProgression(std::move(progression));
        Step(1);
        return Manager;
    }

    void Step(int frames) { _engine->StepFrames(frames, FRAME); }
    void StepSeconds(double seconds) { _engine->StepSeconds(seconds, FRAME); }
    engine::Engine& GetEngine() { return *_engine; }
    const std::filesystem::path& SaveFolder() const { return _dir.Path(); }

    std::shared_ptr<AnimalData> Animal(int32_t id) { return Manager->FindAnimal(id); }

    engine::SteppedWallClock* Clock = nullptr;
    EventRecorder* Recorder = nullptr;
    engine::SceneObject* Managers = nullptr;
    ResourceManager* Resources = nullptr;
    AnimalManager* Manager = nullptr;

private:
    engine::test::TempSaveFolder _dir;
    std::unique_ptr<engine::Prefs> _prefs;
    std::unique_ptr<engine::Engine> _engine;
};

} // namespace wildmend::testing
