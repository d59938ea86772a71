/*
 * Drives each animal by its status and the end time stored with it. ChangeStatus applies a status
 * through SetStatus, which may start a timer; CheckStatusTimeRoutine polls that timer about once a
 * second and, at its end, raises events or moves the animal on through ChangeStatus again. Each
 * ChangeStatus also schedules CheckAnimalConditions, which adds the scripted animals that are due,
 * or a random one once all are completed. At start-up the order is load, ClampFarEnds, then
 * ResumeTimers, so that timers resume from corrected end times. The methods share the list in
 * _animals and use it without a null check, and changed records are saved through DataManager.
 */
#include "animals/AnimalManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameManager.h"
#include "foundation/Constant.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "persistence/BoosterStock.h"
#include "persistence/ClockManager.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

// The list is loaded here as well as in Start, so _animals is already set for calls that come
// before the first frame. With no stored arrival time the vehicle counts as back at the centre
// now.
AnimalManager::AnimalManager()
    : RescueVehicleArrivalTime(DataManager::RescueVehicleArrivalTime().value_or(ClockManager::CurrentServerTime())),
      _animals(DataManager::LoadAnimals()) {}

AnimalManager::~AnimalManager() = default;

// Takes the progression by value and cuts it before storing it. CheckAnimalConditions relies on
// this: it dereferences each template and its UnlockCondition with no null check.
void AnimalManager::SetAnimalProgression(AnimalProgression progression) {
    // The same rule as for content: template k has Id k and watches itself or
    // an earlier animal; the list ends at the first that does not.
    auto& templates = progression.Animals;
    for (size_t i = 0; i < templates.size(); ++i) {
        const auto& t = templates[i];
        // Template 0 can only watch itself, as the condition's Id must lie between 0 and the
        // template's own. Template 3 may watch 0, 1, 2 or 3; watching 4 would make it invalid.
        bool valid = t && t->UnlockCondition && t->Id == static_cast<int32_t>(i) &&
                     t->UnlockCondition->Id >= 0 && t->UnlockCondition->Id <= t->Id;
        if (!valid) {
            engine::Log::Error("AnimalManager: scripted animal " + std::to_string(i) +
                               " is malformed; keeping the " + std::to_string(i) +
                               " before it, then the game goes on with random animals");
            // Everything from the first bad template on is dropped, even valid ones, because a
            // later Id could never match its list position with a gap before it. If template 2 is
            // bad, 0 and 1 stay.
            templates.resize(i);
            break;
        }
    }
    _animalProgression = std::move(progression);
    // Tells Start that a progression was given, even one cut down to nothing, so content is not
    // loaded over it.
    _hasAnimalProgression = true;
}

// Null is refused because the other methods dereference _animals unchecked. Only the pointer is
// swapped: no end is clamped and no timer routine starts for the new list, and Start loads over a
// list set before it.
void AnimalManager::SetAnimals(std::shared_ptr<AnimalList> animals) {
    if (!animals) {
        engine::Log::Warning("AnimalManager: refused a null animal list");
        return;
    }
    _animals = std::move(animals);
}

void AnimalManager::Awake() {
    Events::Instance().AddListener<GoToMergeGameEvent>(this, &AnimalManager::OnGoToMergeGame, false);
    Events::Instance().AddListener<GoToRescueCentreEvent>(this, &AnimalManager::OnGoToRescueCentre, false);
    PersistentSceneSingleton<AnimalManager>::Awake();
}

// ClampFarEnds has to come before ResumeTimers, so that a routine's first pass already sees the
// corrected end time. The progression is loaded only if SetAnimalProgression has not been called
// by now.
void AnimalManager::Start() {
    _animals = DataManager::LoadAnimals();
    ClampFarEnds();
    ResumeTimers();
    if (!_hasAnimalProgression) SetAnimalProgression(AnimalProgression::Load());
    if (_animalProgression.Animals.empty())
        engine::Log::Info("AnimalManager: no scripted animals; every animal will be a random one");
}

void AnimalManager::OnDestroy() {
    if (!_isAppQuiting) {
        Events::Instance().RemoveListener<GoToMergeGameEvent>(this, &AnimalManager::OnGoToMergeGame);
        Events::Instance().RemoveListener<GoToRescueCentreEvent>(this, &AnimalManager::OnGoToRescueCentre);
    }
    PersistentSceneSingleton<AnimalManager>::OnDestroy();
}

void AnimalManager::OnGoToMergeGame(const GoToMergeGameEvent& e) {
    _currentAnimalInMergeGame = e.AnimalId;
}

// -1 is an Id no animal has, so FindAnimal answers null for it and GetAnimalType answers Null.
void AnimalManager::OnGoToRescueCentre(const GoToRescueCentreEvent&) {
    _currentAnimalInMergeGame = -1;
}

std::shared_ptr<AnimalData> AnimalManager::FindAnimal(int32_t id) const {
    const AnimalList& animals = *_animals;
    // Ids are list positions, so the lookup is direct; the walk is for a list
    // that broke the rule.
    if (id >= 0 && static_cast<size_t>(id) < animals.size() && animals[id] && animals[id]->Id == id)
        return animals[id];
    for (const auto& animal : animals)
        if (animal && animal->Id == id) return animal;
    engine::Log::Warning("AnimalManager: no animal has the id " + std::to_string(id) + " (" +
                         std::to_string(animals.size()) + " animals)");
    return nullptr;
}

// An animal whose timer runs is busy, not waiting. InRescueVehicle is left out because the end of
// that timer moves the animal straight on to InReception.
bool AnimalManager::AreAnimalsWaitingInMap() const {
    for (const auto& animal : *_animals) {
        if (!animal || animal->StatusTimerActive) continue;
        auto s = animal->Status;
        if (s == AnimalStatus::Idle || s == AnimalStatus::WaitingRescue ||
            s == AnimalStatus::ReturningToNature)
            return true;
    }
    return false;
}

bool AnimalManager::AreAnimalsWaitingInRescueCentre() const {
    for (const auto& animal : *_animals) {
        if (!animal || animal->StatusTimerActive) continue;
        // The range test depends on the order in which AnimalStatus declares its values: a status
        // inserted between InReception and InShelter would count here too.
        if (animal->Status >= AnimalStatus::InReception && animal->Status <= AnimalStatus::InShelter)
            return true;
    }
    return false;
}

AnimalType AnimalManager::GetAnimalType(int32_t animalId) const {
    const AnimalList& animals = *_animals;
    // An Id at or past the list's size gives Null before the list is searched. Unlike FindAnimal,
    // this logs nothing when no animal matches.
    if (animalId < 0 || static_cast<size_t>(animalId) >= animals.size()) return AnimalType::Null;
    for (const auto& animal : animals)
        if (animal && animal->Id == animalId) return animal->Type;
    return AnimalType::Null;
}

void AnimalManager::StartAnimalProgression() {
    StartRoutine(Helper::DelayThenComplete(PROGRESSION_START_DELAY, [this] { CheckAnimalConditions(); }));
}

TimeSpan AnimalManager::TimeRemaining(DateTime time) {
    return ClockManager::TimeRemaining(time);
}

// The status is read when the timer starts, not when it ends, so the status must be set before
// this is called. The returned action holds its own reference to the animal. The drives have no
// action, and the routine tests for that before calling.
std::function<void()> AnimalManager::TimerEndAction(const std::shared_ptr<AnimalData>& animal) {
    switch (animal->Status) {
    case AnimalStatus::InExamination:
        return [animal] { Events::Instance().Raise(std::make_shared<RcExaminationEvent>(animal, false)); };
    case AnimalStatus::InSurgery:
        return [animal] { Events::Instance().Raise(std::make_shared<RcSurgeryEvent>(animal, false)); };
    case AnimalStatus::InRecovery:
        return [animal] { Events::Instance().Raise(std::make_shared<RcRecoveryEvent>(animal, false)); };
    default:
        return nullptr;
    }
}

// Must list the same statuses for which SetStatus starts a timer. One left out here would neither
// be clamped nor resumed after a restart, and its animal would stay with an active timer that
// never ends.
bool AnimalManager::IsTimed(AnimalStatus status) {
    switch (status) {
    case AnimalStatus::WaitingRescue:
    case AnimalStatus::InRescueVehicle:
    case AnimalStatus::ReturningToNature:
    case AnimalStatus::InExamination:
    case AnimalStatus::InSurgery:
    case AnimalStatus::InRecovery:
        return true;
    default:
        return false;
    }
}

// The end is kept as an absolute server time, so a saved timer can go on after a restart without
// counting passes. Nothing is saved here; SetStatus does that once the fields are set.
void AnimalManager::StartTimer(const std::shared_ptr<AnimalData>& animal, float seconds) {
    animal->MapMeepleShown = false;
    animal->TimeToStatusChange = seconds;
    animal->StatusChangeTime = ClockManager::CurrentServerTime().AddSeconds(seconds);
    animal->StatusTimerActive = true;
    StartRoutine(CheckStatusTimeRoutine(animal, TimerEndAction(animal)));
}

namespace {

// The drive over distance at the vehicle's speed; 0 when either is unusable.
double DriveSeconds(float distance) {
    // Without a GameManager the speed is 1, so the seconds equal the distance. A distance of 30 at
    // speed 1.5 takes 20 s. The negated comparison below also catches a speed that is not a
    // number.
    const float speed = GameManager::Exists() ? GameManager::Instance()->VehicleSpeed() : 1.0f;
    if (!(speed > 0) || !std::isfinite(speed) || !std::isfinite(distance) || distance < 0) return 0;
    return distance / speed;
}

// One second over the longest run: the end of a running timer is never there.
constexpr double END_SLACK_SECONDS = 1.0;

// Returns true only if the end was changed, so that callers save only then. With longest at 30 s
// and the time at 12:00:00, an end at 12:00:31 is kept and one at 12:00:40 becomes 12:00:30. An
// end in the past is left as it is.
bool ClampEnd(DateTime& end, double longest, const std::string& what) {
    const DateTime latest = ClockManager::CurrentServerTime().AddSeconds(longest);
    if (end <= latest.AddSeconds(END_SLACK_SECONDS)) return false;
    engine::Log::Warning("AnimalManager: " + what + " ends at " + end.ToIsoString() + ", further ahead than its " +
                         std::to_string(static_cast<int>(std::ceil(longest))) + " s; it ends at " +
                         latest.ToIsoString());
    end = latest;
    return true;
}

} // namespace

double AnimalManager::LongestTimer(const AnimalData& animal) {
    switch (animal.Status) {
    case AnimalStatus::InExamination: return Constant::EXAMINATION_DURATION;
    case AnimalStatus::InSurgery: return Constant::SURGERY_DURATION;
    case AnimalStatus::InRecovery: return Constant::RECOVERY_DURATION;
    default: {
        // The drive's length as it was set, or as the road and the speed make it now.
        const double set = std::isfinite(animal.TimeToStatusChange) ? animal.TimeToStatusChange : 0.0;
        // The larger of the two is taken, so a drive begun at a lower speed is not cut short. With
        // 20 s stored and a distance of 30 at speed 3, the drive would now take 10 s, but 20 s is
        // still allowed.
        return std::max(set, DriveSeconds(animal.TravelDistance));
    }
    }
}

void AnimalManager::ClampFarEnds() {
    // Groups the saves of all the corrections made below.
    engine::Prefs::Batch batch(engine::Prefs::Current());
    for (const auto& animal : *_animals) {
        if (!animal || !animal->StatusTimerActive || !IsTimed(animal->Status)) continue;
        const std::string what = "the timer of animal " + std::to_string(animal->Id) + " (" +
                                 std::string(ToString(animal->Status)) + ")";
        if (ClampEnd(animal->StatusChangeTime, LongestTimer(*animal), what)) DataManager::SaveAnimal(animal);
    }
    // A reference, so the clamp on the next line writes straight into the stored job. A job
    // without an arrival time has nothing to clamp.
    VehicleJob& job = DataManager::Vehicle();
    bool changed = job.ArrivalTime && ClampEnd(*job.ArrivalTime, DriveSeconds(job.TravelDistance), "the vehicle's drive");
    if (ClampEnd(RescueVehicleArrivalTime, DriveSeconds(job.TravelDistance), "the vehicle's return to the centre")) {
        // The public member is a separate copy of the stored time, so the corrected value has to
        // be written back before the save.
        DataManager::RescueVehicleArrivalTime() = RescueVehicleArrivalTime;
        changed = true;
    }
    if (changed) DataManager::Save();
}

// An end action cannot be stored, so it is built again from the saved status. A record marked
// active in a status without a timer gets no routine.
void AnimalManager::ResumeTimers() {
    // NOTE: only here and in StartTimer does a timer routine start, and Start runs
    // once, so a timer never has two routines.
    for (const auto& animal : *_animals)
        if (animal && animal->StatusTimerActive && IsTimed(animal->Status))
            StartRoutine(CheckStatusTimeRoutine(animal, TimerEndAction(animal)));
}

void AnimalManager::ChangeStatus(const std::shared_ptr<AnimalData>& animalRef, AnimalStatus status) {
    if (!animalRef) {
        engine::Log::Warning("AnimalManager: ChangeStatus without an animal; ignored");
        return;
    }
    // Held by value: handlers below may drop the caller's reference.
    std::shared_ptr<AnimalData> animal = animalRef;
    {
        // NOTE: the rewards paid on completion and the record saying so are kept
        // together, so a kill never pays twice nor completes unpaid.
        engine::Prefs::Batch batch(engine::Prefs::Current());
        SetStatus(animal, status);
    }
    // Raised after the batch's scope has closed, so handlers run with the new status and its timer
    // fields already set and handed over for saving.
    Events::Instance().Raise(std::make_shared<AnimalStatusUpdated>(animal));
    // Each change schedules its own check, and checks may follow closely on one another. That adds
    // no duplicates, as a template whose animal is present is skipped.
    StartRoutine(Helper::DelayThenComplete(STATUS_CHECK_DELAY, [this] { CheckAnimalConditions(); }));
}

void AnimalManager::SetStatus(const std::shared_ptr<AnimalData>& animal, AnimalStatus status) {
    // Set before the switch because StartTimer picks the end action from the animal's status.
    animal->Status = status;
    switch (status) {
    case AnimalStatus::Idle:
        break;
    case AnimalStatus::WaitingRescue:
    case AnimalStatus::InRescueVehicle:
    case AnimalStatus::ReturningToNature: {
        // The previous length is the fallback when there is no GameManager or its speed is
        // unusable. Otherwise a distance of 45 at speed 1.5 gives 30 s.
        float seconds = animal->TimeToStatusChange;
        if (GameManager::Exists()) {
            float speed = GameManager::Instance()->VehicleSpeed();
            // NOTE: a speed of 0 (or worse) would make the drive endless; the
            // previous length is kept instead.
            if (speed > 0 && std::isfinite(speed))
                seconds = animal->TravelDistance / speed;
            else
                engine::Log::Warning("AnimalManager: vehicle speed " + std::to_string(speed) +
                                     " is not positive; the drive keeps its previous length");
        }
        StartTimer(animal, seconds);
        break;
    }
    case AnimalStatus::InReception:
        animal->MapMeepleShown = false;
        animal->TimeToStatusChange = 0;
        animal->StatusChangeTime = ClockManager::CurrentServerTime();
        break;
    case AnimalStatus::InExamination:
        StartTimer(animal, Constant::EXAMINATION_DURATION);
        break;
    case AnimalStatus::InSurgery:
        StartTimer(animal, Constant::SURGERY_DURATION);
        break;
    case AnimalStatus::InRecovery:
        StartTimer(animal, Constant::RECOVERY_DURATION);
        break;
    case AnimalStatus::InShelter:
        animal->MapMeepleShown = false;
        break;
    case AnimalStatus::Completed:
        // Pays each time this status is set, with no look at the old one, so callers must complete
        // an animal only once.
        CollectRewards(*animal);
        if (FakeShopManager::Exists()) {
            if (animal->Type == AnimalType::Raccoon)
                FakeShopManager::Instance()->ShowPopupOffer(true);
            else
                FakeShopManager::Instance()->ShowFakeShopPanelDelayed();
        }
        break;
    }
    // Comes after the switch so that the record holds the new timer fields, and stays inside the
    // batch that ChangeStatus opened, together with any rewards.
    DataManager::SaveAnimal(animal);
}

// Both parameters are taken by value because the routine outlives the call that starts it;
// references could dangle across the waits.
engine::Routine AnimalManager::CheckStatusTimeRoutine(std::shared_ptr<AnimalData> animal,
                                                      std::function<void()> onComplete) {
    while (true) {
        if (animal->StatusTimerActive) {
            double left = TimeRemaining(animal->StatusChangeTime).TotalSeconds();
            // Passes are about 1 s apart, so half a second picks the one nearest the end. With 0.4
            // s left the timer ends now; with 0.6 s left it ends on the next pass, about 0.4 s
            // late.
            if (left < 0.5) {
                // Cleared before any save or event, so that handlers already see the animal as
                // waiting and the record is stored without a running timer.
                animal->StatusTimerActive = false;
                if (animal->Status == AnimalStatus::InRescueVehicle) {
                    // The vehicle has reached the rescue centre.
                    ChangeStatus(animal, AnimalStatus::InReception);
                } else {
                    // Saved, so that a restart does not end the timer a second time.
                    DataManager::SaveAnimal(animal);
                    // The status is unchanged here, but the animal has gone from busy to waiting,
                    // which listeners need to learn. A room's end event follows after it.
                    Events::Instance().Raise(std::make_shared<AnimalStatusUpdated>(animal));
                    engine::Log::Warning("Time up for " + std::string(ToString(animal->Type)) +
                                         ": status: " + std::string(ToString(animal->Status)));
                }
                if (onComplete) onComplete();
                // This routine belongs to one timer only. If a handler has set a new timed status,
                // StartTimer has started another routine for it.
                co_return;
            }
            // Each pass before the end costs 1 food and 2 water, so ten such passes cost 10 and
            // 20. Time spent with the game closed is not charged here, as a resumed timer goes by
            // its end time and not by passes.
            if (animal->Status == AnimalStatus::InRecovery) {
                if (AudioManager::Exists())
                    AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap05,
                                                        AudioManager::MixerGroup::Gui, 0, false, 0, 0, 0, 0);
                if (ResourceManager::Exists()) {
                    ResourceManager::Instance()->DeductPlayerFood(1);
                    ResourceManager::Instance()->DeductPlayerWater(2);
                }
                Events::Instance().Raise(std::make_shared<RcRecovery1SecEvent>(animal));
            }
        }
        co_await _statusTimerWait;
    }
}

engine::Routine AnimalManager::CheckAnimalConditionsLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    CheckAnimalConditions();
}

void AnimalManager::CheckAnimalConditions() {
    // While a dialog stays open the whole check is put off by a second at a time, and nothing is
    // added to the list in the meantime.
    if (FakeShopManager::Exists() && FakeShopManager::Instance()->AnyDialogOpen()) {
        engine::Log::Info("<color=yellow>Shop dialog open, waiting for 1 sec..</color>");
        StartRoutine(CheckAnimalConditionsLater(1.0f));
        return;
    }
    AnimalList& animals = *_animals;
    bool allPresent = true;
    // Index loops throughout: NewAnimalCreated handlers may add animals.
    const auto& templates = _animalProgression.Animals;
    for (size_t ti = 0; ti < templates.size(); ++ti) {
        const AnimalData& t = *templates[ti];
        const AnimalStatusCondition& condition = *t.UnlockCondition;
        // A template that watches itself is due at once, as its own animal cannot exist yet. This
        // is how template 0 gets started.
        bool met = condition.Id == t.Id;
        bool present = false;
        for (size_t i = 0; i < animals.size(); ++i) {
            if (!animals[i]) continue;
            const AnimalData& animal = *animals[i];
            if (animal.Id == t.Id) {
                // Stopping early may leave the condition unread, which does no harm because a
                // present animal is never made again.
                present = true;
                break;
            }
            // The watched animal must be in exactly this status when the check runs; one that has
            // already moved past it does not count.
            if (animal.Id == condition.Id) met = met || animal.Status == condition.Status;
        }
        if (met && !present) {
            // With animals 0 and 1 in the list its size is 2, so template 3 waits until animal 2
            // has been added. That may happen in an earlier step of this same loop.
            if (static_cast<size_t>(t.Id) != animals.size()) {
                // NOTE: an animal's Id must be its position in the list; a
                // template whose turn has not come waits for the next check.
                if (_waitWarned.insert(t.Id).second)
                    engine::Log::Warning("AnimalManager: scripted animal " + std::to_string(t.Id) +
                                         " is due, but the next id is " + std::to_string(animals.size()) +
                                         "; it waits");
                // A waiting template counts as missing. Otherwise a random animal could be made
                // below and take an Id meant for a scripted one.
                allPresent = false;
                continue;
            }
            // A fresh record, so status and timer changes do not reach the template. The condition
            // and the rewards are shared pointers, though, so changing one of those objects would
            // change the template's too. Fields not copied keep their defaults.
            auto animal = std::make_shared<AnimalData>();
            animal->Id = t.Id;
            animal->Type = t.Type;
            animal->MapLocation = t.MapLocation;
            animal->Problem = t.Problem;
            animal->MaxTravelTime = t.MaxTravelTime;
            animal->UnlockCondition = t.UnlockCondition;
            animal->Reward1 = t.Reward1;
            animal->Reward2 = t.Reward2;
            animal->Reward3 = t.Reward3;
            // Added before the save and the event, so that handlers can already find the animal by
            // its Id.
            animals.push_back(animal);
            DataManager::SaveAnimal(animal);
            Events::Instance().Raise(std::make_shared<NewAnimalCreated>(animal));
            allPresent = false;
        } else {
            // A template that is not yet due and has no animal also holds back the random ones.
            allPresent = allPresent && present;
        }
    }
    if (!allPresent) return;
    // A single uncompleted animal, scripted or random, stops here, so random animals come one at a
    // time. With no templates and an empty list nothing stops it, and the first animal is a random
    // one.
    for (const auto& animal : animals)
        if (animal && animal->Status != AnimalStatus::Completed) return;
    CreateNewRandomAnimal();
}

std::shared_ptr<AnimalData> AnimalManager::CreateNewRandomAnimal() {
    AnimalList& animals = *_animals;
    auto animal = std::make_shared<AnimalData>();
    // One past the last Id, which equals the list's size as long as Ids match positions: after
    // animals 0 to 4 the next is 5. The size stands in when the list is empty or its last entry is
    // null.
    animal->Id =
        animals.empty() || !animals.back() ? static_cast<int32_t>(animals.size()) : animals.back()->Id + 1;
    // The last value of each enumeration (Null, Extinction) is never drawn.
    animal->Type =
        ANIMAL_TYPE_VALUES[engine::Random::Range(0, static_cast<int>(ANIMAL_TYPE_VALUES.size()) - 1)];
    // Grows with the list as it is before this animal joins it: 8 for the first animal, and 4 x 5
    // + 8 = 28 with five already there.
    animal->MaxTravelTime = 4.0f * static_cast<float>(animals.size()) + 8.0f;
    animal->Problem =
        ANIMAL_PROBLEM_VALUES[engine::Random::Range(0, static_cast<int>(ANIMAL_PROBLEM_VALUES.size()) - 1)];
    animal->PuzzleMatchLevel = -1;
    animal->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 200});
    animal->Reward2 = std::make_shared<Reward>(Reward{CommodityType::Water, 25});
    animal->Reward3 = std::make_shared<Reward>(Reward{CommodityType::Food, 15});
    animals.push_back(animal);
    DataManager::SaveAnimal(animal);
    Events::Instance().Raise(std::make_shared<NewAnimalCreated>(animal));
    return animal;
}

void AnimalManager::CollectRewards(const AnimalData& animal) {
    // Without a ResourceManager nothing at all is paid, boosters included.
    if (!ResourceManager::Exists()) return;
    ResourceManager* resources = ResourceManager::Instance();
    for (const auto* reward : {animal.Reward1.get(), animal.Reward2.get(), animal.Reward3.get()}) {
        // A negative quantity is skipped like a missing reward, so a reward never takes anything
        // away.
        if (!reward || reward->Quantity <= 0) continue;
        switch (reward->Commodity) {
        case CommodityType::Gold:
            resources->AddPlayerGold(reward->Quantity);
            break;
        case CommodityType::Water:
            resources->AddPlayerWater(reward->Quantity);
            break;
        case CommodityType::Food:
            resources->AddPlayerFood(reward->Quantity);
            break;
        default:
            // NOTE: a booster reward is shown in the rewards popup, so it is
            // given too: into the level's booster stock.
            BoosterStock::Add(reward->Commodity, reward->Quantity);
            break;
        }
    }
}

} // namespace wildmend
