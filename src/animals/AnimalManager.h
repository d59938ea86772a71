#pragma once
// Owns the live animals and is the only writer of their status: moves each one
// through its lifecycle on timers, unlocks the scripted animals, makes random
// ones once everything else is done, and pays the rewards of completed ones.
//
// NOTE: an animal's Id is its position in Animals(). Callers holding an id
// from elsewhere (an event, CurrentAnimalInMergeGame) look it up with
// FindAnimal, which answers null for an id no animal has.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "animals/records/AnimalData.h"
#include "animals/records/AnimalProgression.h"
#include "engine/core/Routine.h"
#include "foundation/GameEvents.h"
#include "foundation/PersistentSceneSingleton.h"
#include "persistence/DataManager.h"

namespace wildmend {

class AnimalManager : public PersistentSceneSingleton<AnimalManager> {
public:
    // Seconds of real time after which the map's first unlock check runs.
    static constexpr float PROGRESSION_START_DELAY = 4.0f;
    // Seconds of real time after a status change before the unlock check runs.
    static constexpr float STATUS_CHECK_DELAY = 2.0f;

    AnimalManager();
    ~AnimalManager() override;

    // The templates of the scripted animals. Set by the boot scene; when none
    // is set before the first frame they are loaded from content.
    void SetAnimalProgression(AnimalProgression progression);
    const AnimalProgression& GetAnimalProgression() const { return _animalProgression; }

    // The live list, the same object as the game data store's.
    AnimalList& Animals() { return *_animals; }
    const AnimalList& Animals() const { return *_animals; }
    void SetAnimals(std::shared_ptr<AnimalList> animals);

    // The animal with this Id, or null (with a warning) when none has it.
    std::shared_ptr<AnimalData> FindAnimal(int32_t id) const;

    int32_t CurrentAnimalInMergeGame() const { return _currentAnimalInMergeGame; }
    // Some animal is Idle, WaitingRescue or ReturningToNature with no timer running.
    bool AreAnimalsWaitingInMap() const;
    // Some animal is in a status from InReception to InShelter with no timer running.
    bool AreAnimalsWaitingInRescueCentre() const;
    // Null for an id below 0, past the end of the list, or that no animal has.
    AnimalType GetAnimalType(int32_t animalId) const;

    // Runs the unlock check once, PROGRESSION_START_DELAY seconds of real time later.
    void StartAnimalProgression();
    // Makes, stores and announces a random animal.
    std::shared_ptr<AnimalData> CreateNewRandomAnimal();
    // Sets the status and everything that goes with it; no check of the old
    // status. A record that is not in the list is changed all the same.
    void ChangeStatus(const std::shared_ptr<AnimalData>& animal, AnimalStatus status);

    // When the empty rescue vehicle is back at the rescue centre.
    DateTime RescueVehicleArrivalTime;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Lets benchmarks and tests run the unlock check directly.
    friend class AnimalManagerProbe;

    void CheckAnimalConditions();
    engine::Routine CheckStatusTimeRoutine(std::shared_ptr<AnimalData> animal,
                                           std::function<void()> onComplete);
    engine::Routine CheckAnimalConditionsLater(float seconds);
    // The status, its timer fields and rewards, then the record saved.
    void SetStatus(const std::shared_ptr<AnimalData>& animal, AnimalStatus status);
    void StartTimer(const std::shared_ptr<AnimalData>& animal, float seconds);
    // The timers of a list read at start-up go on from the device clock: a timer
    // that ended while the game was closed ends at the routine's first pass.
    void ResumeTimers();
    // A stored end further ahead than its timer's longest run (a clock set
    // forward, then back) is brought to that length from now, with a line, so
    // nothing waits for years: the animals' timers, the vehicle's drive and its
    // return to the centre. Runs before ResumeTimers.
    void ClampFarEnds();
    // The longest the timer of the animal's status runs, in seconds.
    static double LongestTimer(const AnimalData& animal);
    // What the end of the timer of the animal's status raises (a room's end event), or nothing.
    static std::function<void()> TimerEndAction(const std::shared_ptr<AnimalData>& animal);
    static bool IsTimed(AnimalStatus status);
    void CollectRewards(const AnimalData& animal);
    static TimeSpan TimeRemaining(DateTime time);

    void OnGoToMergeGame(const GoToMergeGameEvent& e);
    void OnGoToRescueCentre(const GoToRescueCentreEvent& e);

    AnimalProgression _animalProgression;
    bool _hasAnimalProgression = false;
    std::shared_ptr<AnimalList> _animals;
    int32_t _currentAnimalInMergeGame = 0;
    // Templates whose wait for their turn has been logged.
    std::set<int32_t> _waitWarned;
    // NOTE: the one wait object every timer routine yields on.
    engine::WaitForSeconds _statusTimerWait{1.0f};
};

} // namespace wildmend
