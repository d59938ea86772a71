/*
 * Moves the truck through four states, using the animals' statuses, the vehicle's due time and
 * animator triggers. Start decides once whether the truck begins away, and if so starts a routine
 * that refreshes the countdown and calls Arrive when the vehicle is close. Update then turns
 * Arriving into InBay once the animator has settled. A status event sends the truck off again, and
 * the listener for it is switched off while the truck is leaving or away, so a departure can only
 * begin from the bay or during the drive in.
 */
#include "rescue_centre/RCTruckController.h"

#include "animals/records/AnimalPicture.h"
#include <algorithm>

#include "animals/AnimalManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "persistence/ClockManager.h"

namespace wildmend {

namespace {

void ShowTimeLeft(engine::Text* label, double seconds) {
    // NOTE: a time already past reads 0:00, never a count upwards.
    if (label) label->SetText(ClockManager::FormatTimeLeft(TimeSpan::FromSeconds(std::max(0.0, seconds))));
}

} // namespace

RCTruckController::RCTruckController()
    : _enterTrigger(engine::Animator::StringToHash("Enter")), _exitTrigger(engine::Animator::StringToHash("Exit")),
      _outTrigger(engine::Animator::StringToHash("Out")), _showIcon(engine::Animator::StringToHash("Show")) {}

std::string RCTruckController::StateName(TruckState state) {
    switch (state) {
    case TruckState::InBay:
        return "inBay";
    case TruckState::Away:
        return "away";
    case TruckState::Arriving:
        return "arriving";
    case TruckState::Leaving:
        return "leaving";
    }
    return "inBay";
}

void RCTruckController::Listen(bool on) {
    // Makes repeated calls harmless: the listener is registered at most once, and removed only if
    // it was registered.
    if (on == _listening) return;
    _listening = on;
    if (on)
        Events::Instance().AddListener<AnimalStatusUpdated>(this, &RCTruckController::OnAnimalStatusUpdated, false);
    else
        Events::Instance().RemoveListener<AnimalStatusUpdated>(this, &RCTruckController::OnAnimalStatusUpdated);
}

void RCTruckController::Awake() {
    Listen(true);
}

void RCTruckController::OnDestroy() {
    if (_isAppQuiting) return;
    if (_arrival) StopRoutine(_arrival);
    Listen(false);
}

void RCTruckController::SetBadge(bool shown) {
    // The flag is kept even without an animator, so the badge queries do not depend on the scene
    // reference.
    _badgeShown = shown;
    if (engine::Animator* badge = _badgeAnimator.Get()) badge->SetBool(_showIcon, shown);
}

bool RCTruckController::IsBadgePictureShown() const {
    engine::Image* image = _animalImage.Get();
    // Both checks are needed: Arrive hides the badge but leaves the image enabled.
    return _badgeShown && image && image->Enabled();
}

std::string RCTruckController::BadgeText() const {
    engine::Text* label = _timerText.Get();
    return label ? label->GetText() : std::string();
}

void RCTruckController::Start() {
    if (!AnimalManager::Exists()) return;
    AnimalManager* manager = AnimalManager::Instance();
    // The same window as the routine uses: an animal due in 2 seconds does not make the truck
    // away, one due in 10 does.
    const DateTime soon = ClockManager::CurrentServerTime().AddSeconds(ARRIVAL_WINDOW);
    bool away = false;
    bool decided = false;
    for (const auto& animal : manager->Animals()) {
        if (!animal) continue;
        // These two statuses count as away whatever the time says.
        if (animal->Status == AnimalStatus::WaitingRescue || animal->Status == AnimalStatus::ReturningToNature) away = true;
        if (animal->Status == AnimalStatus::InRescueVehicle && animal->StatusChangeTime > soon) {
            if (engine::Image* image = _animalImage.Get()) {
                image->SetSprite(engine::Sprite::Load(AnimalPictureName(animal->Type, animal->Status)));
                image->SetEnabled(true);
            }
            SetBadge(true);
            away = true;
        }
        if (manager->RescueVehicleArrivalTime > soon) {
            if (engine::Image* image = _animalImage.Get()) image->SetEnabled(false);
            SetBadge(true);
            decided = true;
            break;
        }
    }
    if (!decided && !away) return;
    _state = TruckState::Away;
    if (engine::Animator* truck = _truckAnimator.Get()) truck->SetTrigger(_outTrigger);
    _arrival = StartRoutine(CheckTruckArrivalRoutine());
    // Undoes Awake's registration until Arrive restores it; a truck that starts in the bay returns
    // earlier and keeps listening.
    Listen(false);
}

void RCTruckController::Update() {
    if (_state != TruckState::Arriving) return;
    engine::Animator* truck = _truckAnimator.Get();
    // Without an animator there is no drive to wait for, so the state settles at the next update.
    if (!truck || truck->IsInState("InBay")) _state = TruckState::InBay;
}

std::optional<double> RCTruckController::SecondsUntilBack() {
    if (!AnimalManager::Exists()) return std::nullopt;
    AnimalManager* manager = AnimalManager::Instance();
    bool out = false;
    for (const auto& animal : manager->Animals()) {
        if (!animal) continue;
        // An animal on board decides at once, even if an earlier one in the list has already set
        // out.
        if (animal->Status == AnimalStatus::InRescueVehicle)
            return ClockManager::TimeRemaining(animal->StatusChangeTime).TotalSeconds();
        out = out || animal->Status == AnimalStatus::WaitingRescue || animal->Status == AnimalStatus::ReturningToNature;
    }
    if (out) return std::nullopt;
    return ClockManager::TimeRemaining(manager->RescueVehicleArrivalTime).TotalSeconds();
}

engine::Routine RCTruckController::CheckTruckArrivalRoutine() {
    while (true) {
        // NOTE: the truck comes at the first pass that finds the vehicle due
        // within the window, a time already past included: a pass missed over
        // a long frame or a pause must not leave it away for good.
        std::optional<double> left = SecondsUntilBack();
        // With no known time the label keeps its last text and the routine goes on polling.
        if (left) {
            ShowTimeLeft(_timerText.Get(), *left);
            // With one-second passes, 3.4 seconds left waits once more, and about 2.4 at the next
            // pass brings the truck in.
            if (*left <= ARRIVAL_WINDOW) {
                Arrive();
                co_return;
            }
        }
        co_await _pass;
    }
}

void RCTruckController::Arrive() {
    Listen(true);
    _state = TruckState::Arriving;
    if (engine::Animator* truck = _truckAnimator.Get()) truck->SetTrigger(_enterTrigger);
    SetBadge(false);
    // The routine calling this ends right afterwards, so the handle is cleared and OnDestroy has
    // nothing to stop.
    _arrival = {};
}

void RCTruckController::OnAnimalStatusUpdated(const AnimalStatusUpdated& e) {
    if (!e.Animal || e.Animal->Status != AnimalStatus::ReturningToNature) return;
    // Comes before the delay so that a second animal cannot start another departure meanwhile.
    Listen(false);
    _state = TruckState::Leaving;
    // The truck stands for EXIT_DELAY as Leaving; Away begins together with the exit animation,
    // not after it.
    StartRoutine(Helper::DelayThenComplete(EXIT_DELAY, [this] {
        _state = TruckState::Away;
        if (engine::Animator* truck = _truckAnimator.Get()) truck->SetTrigger(_exitTrigger);
    }));
}

} // namespace wildmend
