/*
 * Keeps a card and a 3D figure for each animal in the centre and carries a drag through to its new
 * room. A drop is checked against the animal's status, waits briefly, then becomes a status change
 * and a room event, except for surgery, which opens the merge game instead. AnimalStatusUpdated
 * runs the rebuild, which places cards and figures by room and by slot within the room. The two
 * maps keyed by animal id hold the live objects, and _labelHide holds the one pending change to
 * the drag label. Awake must set the card container before Start runs the first rebuild.
 */
#include "rescue_centre/PanelRescueCentre.h"

#include <cmath>

#include "animals/AnimalManager.h"
#include "animals/records/AnimalPicture.h"
#include "audio/AudioManager.h"
#include "audio/GuiSound.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "foundation/Strings.h"
#include "persistence/ResourceManager.h"
#include "rescue_centre/Animal3DController.h"
#include "rescue_centre/AnimalButtonDragable.h"
#include "rescue_centre/EnableIfRescueVehicleAvailable.h"
#include "rescue_centre/UiPlace.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

namespace {

// These four statuses have the same numbers as their rooms in AnimalLocation, which is what lets
// the lookups below cast or index by status. InShelter lies above the range, so it has no room of
// its own here.
bool InCentre(int32_t status) {
    return status >= static_cast<int32_t>(AnimalStatus::InReception) &&
           status <= static_cast<int32_t>(AnimalStatus::InRecovery);
}

void SetScale(engine::Text* text, float scale) {
    if (!text) return;
    if (auto* rect = text->GetUiRect()) rect->LocalScale = {scale, scale, 1};
}

} // namespace

AnimalLocation PanelRescueCentre::GetCurrentRescueCentreLocation(int32_t animalState) {
    return InCentre(animalState) ? static_cast<AnimalLocation>(animalState) : AnimalLocation::Null;
}

AnimalLocation PanelRescueCentre::GetNextRescueCentreLocation(int32_t animalState) {
    if (!InCentre(animalState)) return AnimalLocation::Null;
    // Status 5 (surgery) reads index 2 and gives 6, recovery; status 6 reads index 3 and gives 2,
    // the vehicle bay. The range check above must come first, since a status below 3 would wrap to
    // a huge index.
    return static_cast<AnimalLocation>(NEXT_LOCATION[static_cast<size_t>(animalState - 3)]);
}

bool PanelRescueCentre::CheckDropLocationProgression(int32_t animalState, AnimalLocation location) {
    // The Null test matters: an animal outside the four rooms has Null as its next room, so
    // without it a drop on no room at all would compare equal and pass as legal.
    return location != AnimalLocation::Null && location == GetNextRescueCentreLocation(animalState);
}

// Only the vehicle bay can be closed. The other rooms have no limit on how many animals they take;
// SlotOf spreads the cards and figures out instead.
bool PanelRescueCentre::IsOpen(AnimalLocation location) {
    // The bay is empty while the truck is away, the empty one driving back included.
    return location != AnimalLocation::RescueVehicleRC || EnableIfRescueVehicleAvailable::IsVehicleAvailable();
}

// A location without a caption gives an empty string, which SetLocationText takes as the request
// to hide the label.
std::string PanelRescueCentre::GetLocationText(AnimalLocation location) {
    switch (location) {
    case AnimalLocation::RescueVehicleRC:
    case AnimalLocation::Reception:
    case AnimalLocation::Examination:
    case AnimalLocation::Surgery:
    case AnimalLocation::Recovery:
        return std::string(Strings::Game::RescueCentreLocations::Caption(location));
    default:
        return {};
    }
}

engine::UiRect* PanelRescueCentre::Marker(AnimalLocation location) const {
    switch (location) {
    case AnimalLocation::RescueVehicleRC:
        return _vehicleLocation.Get();
    case AnimalLocation::Reception:
        return _receptionLocation.Get();
    case AnimalLocation::Examination:
        return _examinationLocation.Get();
    case AnimalLocation::Surgery:
        return _surgeryLocation.Get();
    case AnimalLocation::Recovery:
        return _recoveryLocation.Get();
    default:
        return nullptr;
    }
}

engine::Vector3 PanelRescueCentre::GetRescueCentreLocationPosition(AnimalLocation location) const {
    engine::UiRect* marker = Marker(location);
    return marker ? UiPlace::Of(*marker) : engine::Vector3::zero;
}

// Every status without a marker of its own, InShelter included, falls back to reception.
// RunRebuild makes the same fallback when it picks the room for the slot count, and the two must
// agree or cards would be stacked by the wrong room.
engine::Vector3 PanelRescueCentre::GetLocationPosition(AnimalStatus status) const {
    AnimalLocation location = AnimalLocation::Reception;
    switch (status) {
    case AnimalStatus::InRescueVehicle:
        location = AnimalLocation::RescueVehicleRC;
        break;
    case AnimalStatus::InExamination:
        location = AnimalLocation::Examination;
        break;
    case AnimalStatus::InSurgery:
        location = AnimalLocation::Surgery;
        break;
    case AnimalStatus::InRecovery:
        location = AnimalLocation::Recovery;
        break;
    default:
        break;
    }
    return GetRescueCentreLocationPosition(location);
}

// Each listener added here needs its matching RemoveListener in OnDestroy, because the bus is
// reached through a shared instance and is handed this panel's pointer.
void PanelRescueCentre::Awake() {
    auto& bus = Events::Instance();
    bus.AddListener<RcDragAnimalEvent>(this, &PanelRescueCentre::OnRcDragAnimalEvent, false);
    bus.AddListener<RcDragNewLocationEvent>(this, &PanelRescueCentre::OnRcDragNewLocationEvent, false);
    bus.AddListener<RcDroppedAnimalEvent>(this, &PanelRescueCentre::OnRcDroppedAnimalEvent, false);
    bus.AddListener<RcRecovery1SecEvent>(this, &PanelRescueCentre::OnRcRecovery1SecEvent, false);
    bus.AddListener<AnimalStatusUpdated>(this, &PanelRescueCentre::OnAnimalStatusUpdated, false);
    bus.AddListener<NewAnimalCreated>(this, &PanelRescueCentre::OnNewAnimalCreated, false);
    bus.AddListener<PlayerGoldUpdated>(this, &PanelRescueCentre::OnPlayerGoldUpdated, false);
    _animals.clear();
    _containerAnimalIcons = &GetSceneObject();
}

void PanelRescueCentre::OnDestroy() {
    if (_isAppQuiting) return;
    // The pending routine captures this, so it is stopped before the panel goes away.
    if (_labelHide) StopRoutine(_labelHide);
    auto& bus = Events::Instance();
    bus.RemoveListener<RcDragAnimalEvent>(this, &PanelRescueCentre::OnRcDragAnimalEvent);
    bus.RemoveListener<RcDragNewLocationEvent>(this, &PanelRescueCentre::OnRcDragNewLocationEvent);
    bus.RemoveListener<RcDroppedAnimalEvent>(this, &PanelRescueCentre::OnRcDroppedAnimalEvent);
    bus.RemoveListener<RcRecovery1SecEvent>(this, &PanelRescueCentre::OnRcRecovery1SecEvent);
    bus.RemoveListener<AnimalStatusUpdated>(this, &PanelRescueCentre::OnAnimalStatusUpdated);
    bus.RemoveListener<NewAnimalCreated>(this, &PanelRescueCentre::OnNewAnimalCreated);
    bus.RemoveListener<PlayerGoldUpdated>(this, &PanelRescueCentre::OnPlayerGoldUpdated);
}

void PanelRescueCentre::Start() {
    if (engine::Text* gold = _goldText.Get(); gold && ResourceManager::Exists())
        gold->SetText(Helper::FormatN0(ResourceManager::Instance()->PlayerGold()));
    // Animals already in the list get their cards here, without waiting for a status event. New
    // cards may raise room events during this call.
    Rebuild();
    RefreshFoodAndWater();
    if (AudioManager::Exists()) {
        if (engine::Toggle* sound = _soundToggle.Get()) sound->SetIsOn(AudioManager::Instance()->IsSoundEnabled(), false);
        if (engine::Toggle* music = _musicToggle.Get()) music->SetIsOn(AudioManager::Instance()->IsMusicEnabled(), false);
    }
    if (engine::SceneObject* holder = _dragDropLocation.Get()) holder->SetActive(false);
}

// Touches the highlights only when the answer changes. _highlighted starts as NumLocations, which
// NextDropLocation does not return, so the first frame sets every highlight, and switches them all
// off if no drop is possible.
void PanelRescueCentre::Update() {
    AnimalLocation next = NextDropLocation();
    if (next == _highlighted) return;
    _highlighted = next;
    for (auto& [location, highlight] : _roomHighlights)
        if (engine::SceneObject* object = highlight.Get()) object->SetActive(location == next);
}

// The list order decides. An animal whose status timer runs is skipped, and so is one whose next
// room is closed: with the truck away, an animal in recovery is passed over and a later one in
// reception gives Examination.
AnimalLocation PanelRescueCentre::NextDropLocation() const {
    if (!AnimalManager::Exists()) return AnimalLocation::Null;
    for (const auto& animal : AnimalManager::Instance()->Animals()) {
        if (!animal || animal->StatusTimerActive) continue;
        AnimalLocation next = GetNextRescueCentreLocation(static_cast<int32_t>(animal->Status));
        if (next != AnimalLocation::Null && IsOpen(next)) return next;
    }
    return AnimalLocation::Null;
}

std::string PanelRescueCentre::LocationLabel() const {
    engine::SceneObject* holder = _dragDropLocation.Get();
    engine::Text* label = _txtDragDropLocation.Get();
    return holder && holder->ActiveSelf() && label ? label->GetText() : std::string();
}

Animal3DController* PanelRescueCentre::Figure(int32_t animalId) const {
    auto found = _animals3D.find(animalId);
    return found == _animals3D.end() ? nullptr : found->second.Get();
}

// Counts the animals ahead of this one in the same room, with sheltered ones counted as reception
// because their cards lie there. For a list of reception, surgery, shelter, reception, the last
// animal gets slot 2. The match is by address, so the animal must be the list's own record;
// otherwise the whole list is counted.
int PanelRescueCentre::SlotOf(const AnimalData& animal, AnimalLocation location) const {
    if (!AnimalManager::Exists()) return 0;
    int slot = 0;
    for (const auto& other : AnimalManager::Instance()->Animals()) {
        if (!other || other.get() == &animal) break;
        AnimalLocation at = other->Status == AnimalStatus::InShelter
                                ? AnimalLocation::Reception
                                : GetCurrentRescueCentreLocation(static_cast<int32_t>(other->Status));
        if (at == location) ++slot;
    }
    return slot;
}

void PanelRescueCentre::Rebuild() {
    RunRebuild(nullptr);
}

void PanelRescueCentre::OnAnimalStatusUpdated(const AnimalStatusUpdated& e) {
    RunRebuild(&e);
}

// Shared by the plain rebuild (null event) and the status event. Even with an event the pass goes
// over the other animals too, since one animal changing room shifts the slots of those behind it.
void PanelRescueCentre::RunRebuild(const AnimalStatusUpdated* e) {
    if (!AnimalManager::Exists()) return;
    AnimalList& animals = AnimalManager::Instance()->Animals();
    // Index loop: a handler of the events raised here may add animals.
    for (size_t i = 0; i < animals.size(); ++i) {
        // The copy keeps the record alive and the pointer valid if a handler adds to the list and
        // the vector moves its elements.
        std::shared_ptr<AnimalData> animal = animals[i];
        if (!animal) continue;
        const int32_t key = animal->Id;
        if (e && e->Animal && key == e->Animal->Id) {
            switch (e->Animal->Status) {
            case AnimalStatus::Idle:
            case AnimalStatus::WaitingRescue:
            case AnimalStatus::InRescueVehicle:
            case AnimalStatus::Completed:
                // This continues the outer loop, not the switch: for these statuses the event
                // leaves the animal's card and figure as they are.
                continue;
            // The departing animal's card moves to the bay and the vehicle event is raised. The
            // return then ends the whole pass, so animals later in the list keep their places
            // until the next rebuild.
            case AnimalStatus::ReturningToNature: {
                auto found = _animals.find(key);
                if (found != _animals.end())
                    if (AnimalButtonDragable* card = found->second.Get()) {
                        card->SetPosition(GetRescueCentreLocationPosition(AnimalLocation::RescueVehicleRC));
                        card->UpdateButtonState();
                    }
                UpdateAnimal3D(animal, GetCurrentRescueCentreLocation(static_cast<int32_t>(animal->Status)));
                Events::Instance().Raise(std::make_shared<RcRescueVehicleStartedEvent>(e->Animal, true));
                RefreshNotification();
                return;
            }
            default:
                break;
            }
        }
        // Only the animals in the centre have cards and figures; the rest of
        // the list (most of it, in a long game) is passed over.
        const bool inside = animal->Status >= AnimalStatus::InReception && animal->Status <= AnimalStatus::InShelter;
        // An animal that is no longer inside but still has a card or figure must go on past this
        // test, because the steps below are what update or remove those leftovers.
        if (!inside && !_animals.contains(key) && !_animals3D.contains(key)) continue;
        // The room events are raised only along with a new card, so later rebuilds do not repeat
        // them while the card exists. Reception counts as an arrival (true); surgery with no timer
        // running is reported as finished (false).
        if (!_animals.contains(key)) {
            engine::SceneObject* object =
                _pfbAnimalButton ? _pfbAnimalButton.Instantiate(_containerAnimalIcons.Get(), "Animal_" + std::to_string(key))
                                 : nullptr;
            if (!object) {
                engine::Log::Warning("Animal (" + std::to_string(i) + " / " + std::to_string(key) + ") not instantiated.");
                continue;
            }
            if (auto* card = object->GetComponent<AnimalButtonDragable>()) {
                _animals[key] = card;
                card->SetAnimal(animal);
            }
            if (animal->Status == AnimalStatus::InReception)
                Events::Instance().Raise(std::make_shared<RcReceptionEvent>(animal, true));
            else if (animal->Status == AnimalStatus::InSurgery && !animal->StatusTimerActive)
                Events::Instance().Raise(std::make_shared<RcSurgeryEvent>(animal, false));
        }
        auto found = _animals.find(key);
        if (found != _animals.end())
            if (AnimalButtonDragable* card = found->second.Get()) {
                // The card's own record decides the status shown, with the list's record as the
                // fallback when the card has none.
                const std::shared_ptr<AnimalData>& shown = card->Animal();
                AnimalStatus status = shown ? shown->Status : animal->Status;
                AnimalLocation room = GetCurrentRescueCentreLocation(static_cast<int32_t>(status));
                if (room == AnimalLocation::Null) room = AnimalLocation::Reception;
                int slot = SlotOf(*animal, room);
                engine::Vector3 home = GetLocationPosition(status);
                // Slots fill a row before starting the next: with 3 cards per row, slot 4 is row
                // 1, column 1, so the card moves by one CardSlotStep plus one CardRowStep. A
                // CardsPerRow of 0 or less puts all cards in one row and avoids dividing by zero.
                int row = CardsPerRow > 0 ? slot / CardsPerRow : 0, column = CardsPerRow > 0 ? slot % CardsPerRow : slot;
                home.x += CardSlotStep.x * static_cast<float>(column) + CardRowStep.x * static_cast<float>(row);
                home.y += CardSlotStep.y * static_cast<float>(column) + CardRowStep.y * static_cast<float>(row);
                card->SetPosition(home);
                card->UpdateButtonState();
            }
        UpdateAnimal3D(animal, GetCurrentRescueCentreLocation(static_cast<int32_t>(animal->Status)));
        // Looked up again because the calls above may have changed the map. An entry whose card no
        // longer exists is dropped, so that the contains test can lead to a new card in a later
        // pass.
        found = _animals.find(key);
        if (found != _animals.end() && !found->second) _animals.erase(found);
    }
    RefreshNotification();
}

void PanelRescueCentre::RefreshNotification() {
    if (engine::SceneObject* icon = _mapNotificationIcon.Get())
        icon->SetActive(AnimalManager::Exists() && AnimalManager::Instance()->AreAnimalsWaitingInMap());
}

// Creates, moves or removes the figure as the status requires. The room is passed separately from
// the status so that a caller can move the figure ahead of a status change, as DropAnimalDelayed
// does for surgery.
void PanelRescueCentre::UpdateAnimal3D(const std::shared_ptr<AnimalData>& animal, AnimalLocation location) {
    if (!animal) return;
    const int32_t status = static_cast<int32_t>(animal->Status);
    const bool inside = status >= static_cast<int32_t>(AnimalStatus::InReception) &&
                        status <= static_cast<int32_t>(AnimalStatus::InShelter);
    auto found = _animals3D.find(animal->Id);
    if (found != _animals3D.end() && !inside) {
        // The object has to be destroyed before the entry is erased, since the map is how this
        // class reaches the figure.
        if (Animal3DController* figure = found->second.Get()) engine::Destroy(&figure->GetSceneObject());
        _animals3D.erase(found);
        return;
    }
    // An entry whose figure is gone must be erased first: emplace does not replace an existing
    // key, so the new figure would otherwise not be stored.
    if (found != _animals3D.end() && !found->second) {
        _animals3D.erase(found);
        found = _animals3D.end();
    }
    if (found == _animals3D.end() && inside) {
        // The template is found by the name of the animal's type. Without a template or a
        // controller on it no entry is made, and the next update tries again.
        const engine::Template* figureTemplate = engine::Template::Find(ToString(animal->Type));
        engine::SceneObject* object = figureTemplate ? figureTemplate->Instantiate(_container3DAnimals.Get()) : nullptr;
        if (object)
            if (auto* figure = object->GetComponent<Animal3DController>()) found = _animals3D.emplace(animal->Id, figure).first;
    }
    if (found == _animals3D.end()) return;
    Animal3DController* figure = found->second.Get();
    if (!figure) return;
    // Set before the room is looked at, so a sheltered animal, whose location is Null and which
    // returns from the switch below, still gets the right look while keeping its position.
    figure->SetHealed(IsShownHealed(animal->Status));
    int index = -1;
    switch (location) {
    case AnimalLocation::Reception:
        index = 0;
        break;
    case AnimalLocation::Examination:
        index = 1;
        break;
    case AnimalLocation::Surgery:
        index = 2;
        break;
    case AnimalLocation::Recovery:
        index = 3;
        break;
    default:
        return;
    }
    // NOTE: a layout with fewer than four spots leaves the figure where it is
    // rather than reading past the list.
    if (static_cast<size_t>(index) >= _locationsAnimal3D.size()) return;
    engine::Transform* spot = _locationsAnimal3D[static_cast<size_t>(index)].Get();
    if (!spot) return;
    int slot = SlotOf(*animal, location);
    // Fans the figures out from the middle of the spot: slots 0, 1, 2, 3 and 4 give sides 0, 1,
    // -1, 2 and -2, each multiplied by FigureSlotStep along the spot's right axis.
    float side = static_cast<float>((slot + 1) / 2) * (slot % 2 ? 1.0f : -1.0f);
    figure->SetPosition(spot->Position() + spot->Right() * (side * FigureSlotStep));
    figure->SetRotation(spot->Rotation());
}

void PanelRescueCentre::SetHanging(const std::shared_ptr<AnimalData>& animal, bool hanging) {
    if (!animal) return;
    if (Animal3DController* figure = Figure(animal->Id)) figure->SetIsHanging(hanging);
}

void PanelRescueCentre::OnRcDragAnimalEvent(const RcDragAnimalEvent& e) {
    SetHanging(e.Animal, true);
}

void PanelRescueCentre::OnRcDragNewLocationEvent(const RcDragNewLocationEvent& e) {
    SetLocationText(GetLocationText(e.Location));
}

// Text is shown at once, while blank text hides the label only after LABEL_HIDE_DELAY. Stopping
// the pending hide first lets a drag pass from one room to the next within that delay without the
// label blinking, and keeps an old hide from removing a new text.
void PanelRescueCentre::SetLocationText(const std::string& text) {
    if (_labelHide) StopRoutine(_labelHide);
    _labelHide = {};
    bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank) {
        if (engine::Text* label = _txtDragDropLocation.Get()) label->SetText(text);
        if (engine::SceneObject* holder = _dragDropLocation.Get()) holder->SetActive(true);
        return;
    }
    _labelHide = StartRoutine(Helper::DelayThenComplete(LABEL_HIDE_DELAY, [this] {
        _labelHide = {};
        if (engine::Text* label = _txtDragDropLocation.Get()) label->SetText("");
        if (engine::SceneObject* holder = _dragDropLocation.Get()) holder->SetActive(false);
    }));
}

void PanelRescueCentre::OnRcDroppedAnimalEvent(const RcDroppedAnimalEvent& e) {
    if (!e.Animal) return;
    // The copy is captured by the delayed drop below, which runs after this event has been
    // handled.
    std::shared_ptr<AnimalData> animal = e.Animal;
    const bool legal = CheckDropLocationProgression(static_cast<int32_t>(animal->Status), e.Location);
    // Legality depends on the animal's status and openness on the truck. They are kept apart
    // because a legal drop on a closed bay is refused with a message, while an illegal one just
    // goes back.
    if (legal && IsOpen(e.Location)) {
        AnimalLocation location = e.Location;
        StartRoutine(Helper::DelayThenComplete(DROP_DELAY, [this, animal, location] { DropAnimalDelayed(animal, location); }));
        SetLocationText("");
        SetHanging(animal, false);
        return;
    }
    // A refused drop undoes the drag: the event asks for the card to be put back, the figure is
    // placed in its current room again, and the hanging pose ends.
    Events::Instance().Raise(std::make_shared<RcResetAnimalPositionEvent>(animal->Id));
    UpdateAnimal3D(animal, GetCurrentRescueCentreLocation(static_cast<int32_t>(animal->Status)));
    SetHanging(animal, false);
    if (!legal) {
        SetLocationText("");
        return;
    }
    // The right room, but the truck is away: say so for a moment.
    SetLocationText(std::string(Strings::Game::RescueCentreLocations::VehicleAway()));
    // Must follow the SetLocationText call above, which would otherwise stop this routine. The
    // callback clears the handle before calling SetLocationText, so that the routine does not stop
    // itself. The label goes after 2 seconds plus the usual 0.1 second hide delay.
    _labelHide = StartRoutine(Helper::DelayThenComplete(VEHICLE_AWAY_SHOWN, [this] {
        _labelHide = {};
        SetLocationText("");
    }));
}

// Finishes an accepted drop after DROP_DELAY. The status is changed before the room event is
// raised, so listeners to the room event run after the change. The animal is taken by value to
// keep it alive through the work.
void PanelRescueCentre::DropAnimalDelayed(std::shared_ptr<AnimalData> animal, AnimalLocation location) {
    AnimalManager* manager = AnimalManager::Exists() ? AnimalManager::Instance() : nullptr;
    auto& bus = Events::Instance();
    switch (location) {
    case AnimalLocation::RescueVehicleRC:
        if (manager) manager->ChangeStatus(animal, AnimalStatus::ReturningToNature);
        bus.Raise(std::make_shared<RcRescueVehicleStartedEvent>(animal, true));
        if (ResourceManager::Exists()) ResourceManager::Instance()->SetHasPlayerVisitedRescueCentre(true);
        break;
    case AnimalLocation::Reception:
        if (manager) manager->ChangeStatus(animal, AnimalStatus::InReception);
        bus.Raise(std::make_shared<RcReceptionEvent>(animal, true));
        break;
    case AnimalLocation::Examination:
        if (manager) manager->ChangeStatus(animal, AnimalStatus::InExamination);
        bus.Raise(std::make_shared<RcExaminationEvent>(animal, true));
        break;
    case AnimalLocation::Surgery: {
        // No status change is made for surgery here. The figure alone moves to the surgery spot,
        // and after SURGERY_DELAY the merge game opens for this animal's id.
        UpdateAnimal3D(animal, AnimalLocation::Surgery);
        int32_t id = animal->Id;
        StartRoutine(Helper::DelayThenComplete(SURGERY_DELAY, [this, id] { GoToMergeGame(id); }));
        break;
    }
    case AnimalLocation::Recovery:
        if (manager) manager->ChangeStatus(animal, AnimalStatus::InRecovery);
        bus.Raise(std::make_shared<RcRecoveryEvent>(animal, true));
        break;
    default:
        break;
    }
}

void PanelRescueCentre::GoToMergeGame(int32_t animalId) {
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMergeGameEvent(animalId);
}

void PanelRescueCentre::OnPlayerGoldUpdated(const PlayerGoldUpdated& e) {
    StartRoutine(UpdateGoldRoutine(e.AddedAmount, e.Change));
}

// Counts the gold text up or down to the current total. The time grows with the requested amount:
// 1000 gold gives 1000 / 20 * 0.01 = 0.5 seconds, and fabs makes a payment run as long as an equal
// gain.
engine::Routine PanelRescueCentre::UpdateGoldRoutine(int32_t addedAmount, int64_t change) {
    co_await engine::WaitForSeconds{1.5f};
    const float duration = std::fabs(static_cast<float>(addedAmount) / 20.0f * 0.01f);
    // Read after the wait, so the count ends on the total held at that moment.
    const int64_t finish = ResourceManager::Exists() ? ResourceManager::Instance()->PlayerGold() : 0;
    // From the gold before the change: a deduction that met 0 took less than asked.
    const int64_t start = finish - change;
    SetScale(_goldText.Get(), 1.4f);
    PlayGuiSound(AudioIdentifier::Coins);
    float t = 0;
    // Runs at least one frame, so a zero amount still writes the final total. The loop ends only
    // once t has passed the duration, where the fraction is capped at 1, so the last text written
    // is exactly the finish value.
    do {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        float f = duration > 0 ? std::fmin(t / duration, 1.0f) : 1.0f;
        if (engine::Text* gold = _goldText.Get())
            gold->SetText(Helper::FormatN0(std::llround(static_cast<double>(start) + (finish - start) * static_cast<double>(f))));
    } while (t <= duration);
    SetScale(_goldText.Get(), 1.0f);
}

void PanelRescueCentre::RefreshFoodAndWater() {
    if (!ResourceManager::Exists()) return;
    if (engine::Text* food = _txtPlayerFood.Get()) food->SetText(Helper::FormatN0(ResourceManager::Instance()->PlayerFood()));
    if (engine::Text* water = _txtPlayerWater.Get()) water->SetText(Helper::FormatN0(ResourceManager::Instance()->PlayerWater()));
}

void PanelRescueCentre::OnRcRecovery1SecEvent(const RcRecovery1SecEvent&) {
    RefreshFoodAndWater();
}

void PanelRescueCentre::OnNewAnimalCreated(const NewAnimalCreated&) {
    RefreshNotification();
}

void PanelRescueCentre::OnGoToMap() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
}

void PanelRescueCentre::OnGoToMatch3Game() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMatch3GameEvent();
}

void PanelRescueCentre::OnGoToMergeGame() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMergeGameEvent(0);
}

void PanelRescueCentre::OnSettingsToggle(bool isOn) {
    if (engine::Animator* panel = _settingsPanel.Get()) panel->SetBool("Open", isOn);
    PlayGuiSound(isOn ? AudioIdentifier::ButtonTap02 : AudioIdentifier::ButtonTap03);
}

// Sends both channels together, which is why OnMusicToggle can reuse it. With neither a switch nor
// an audio manager to ask, the channel counts as on.
void PanelRescueCentre::OnSoundToggle() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (!GuiManager::Exists()) return;
    // A switch the screen does not have keeps its channel as it is.
    AudioManager* audio = AudioManager::Exists() ? AudioManager::Instance() : nullptr;
    bool sound = _soundToggle ? _soundToggle->IsOn() : !audio || audio->IsSoundEnabled();
    bool music = _musicToggle ? _musicToggle->IsOn() : !audio || audio->IsMusicEnabled();
    GuiManager::Instance()->UpdateAudioState(sound, music);
}

void PanelRescueCentre::OnMusicToggle() {
    OnSoundToggle();
}

// The new animal skips the map and the vehicle and goes straight to reception; the status change,
// not this method, is what should lead to its card.
void PanelRescueCentre::OnCreateNewAnimal() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (!AnimalManager::Exists()) return;
    AnimalManager* manager = AnimalManager::Instance();
    auto animal = manager->CreateNewRandomAnimal();
    manager->ChangeStatus(animal, AnimalStatus::InReception);
}

// Works as a switch: a press with the popup open closes it, and the next one opens a new one. The
// reference is reset by hand so that the next press does not find the destroyed popup.
void PanelRescueCentre::OnCoinButtonPressed() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (engine::SceneObject* popup = _buyCoinsPopupReference.Get()) {
        engine::Destroy(popup);
        _buyCoinsPopupReference.Reset();
        return;
    }
    if (_buyCoinsPopup) _buyCoinsPopupReference = _buyCoinsPopup.Instantiate(_buyCoinsPopupParentTransform.Get());
}

void PanelRescueCentre::OnShopButtonPressed() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (FakeShopManager::Exists()) FakeShopManager::Instance()->ShowFakeShopPanel(true);
}

} // namespace wildmend
