/*
 * Drives one animal's marker on the map: its picture, progress ring, size, animator state, screen
 * position and tap. Setting the animal picks a look from its status and timer, then positions the
 * marker. From then on LateUpdate repositions it each frame and, while a timed look is showing,
 * refreshes the ring until the timer stops and the look is chosen again. Taps do not move the
 * marker; they raise a popup event or ask the animal manager for a new status.
 */
#include "map/AnimalButton.h"

#include "animals/AnimalManager.h"
#include "animals/records/AnimalPicture.h"
#include "audio/GuiSound.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/MarkerArea.h"
#include "map/RescueVehicleController.h"
#include "persistence/ClockManager.h"

namespace wildmend {

namespace {
// Layout units a riding marker floats above the vehicle.
constexpr float ABOVE_VEHICLE = 50.0f;
constexpr float SMALL = 0.5f;
} // namespace

void AnimalButton::Awake() {
    _rect = GetComponent<engine::UiRect>();
    _animator = GetComponent<engine::Animator>();
    if (auto* button = GetComponent<engine::Button>()) button->OnClick.AddListener([this] { OnClick(); });
}

void AnimalButton::SetIcon(engine::Image* icon) { _animalIcon = icon; }
void AnimalButton::SetRing(engine::Image* ring) { _buttonImage = ring; }
void AnimalButton::SetEdgeArrow(engine::Image* arrow) {
    _edgeArrow = arrow;
    if (arrow) arrow->SetEnabled(false);
}

// Reads back the ring as last filled instead of asking the clock, so it is 0 when there is no
// ring.
float AnimalButton::Progress() const { return _buttonImage ? _buttonImage->FillAmount : 0.0f; }

// The ring fills as time runs out: with 20 seconds in total and 5 left it is 1 - 5/20 = 0.75. A
// total of zero or less gives a full ring and avoids the division.
void AnimalButton::RefreshRing() {
    if (!_animal || !_buttonImage) return;
    const float total = _animal->TimeToStatusChange;
    const double left = ClockManager::TimeRemaining(_animal->StatusChangeTime).TotalSeconds();
    _buttonImage->FillAmount = total > 0 ? 1.0f - static_cast<float>(left / total) : 1.0f;
}

// Null is accepted: the object gets the plain name, and both calls below return early, leaving
// picture and position as they were.
void AnimalButton::SetAnimal(std::shared_ptr<AnimalData> animal) {
    _animal = std::move(animal);
    GetSceneObject().Name = _animal ? "AnimalMarker" + std::to_string(_animal->Id) : "AnimalMarker";
    UpdateButtonState();
    Place();
}

void AnimalButton::UpdateButtonState() {
    if (!_animal) return;
    if (_animalIcon) _animalIcon->SetSprite(engine::Sprite::Load(AnimalPictureName(_animal->Type, _animal->Status)));
    // Cleared first so that only a running timer sets it again; otherwise LateUpdate would redo
    // this whole choice every frame after the timer stopped.
    _updateTimer = false;
    float scale = 1.0f;
    // First among its siblings means drawn beneath them.
    GetSceneObject().SetAsFirstSibling();
    switch (_animal->Status) {
    case AnimalStatus::WaitingRescue:
    case AnimalStatus::ReturningToNature:
    case AnimalStatus::InRescueVehicle:
        if (_animal->StatusTimerActive) {
            _state = ButtonState::WaitingArrival;
            _updateTimer = true;
            scale = SMALL;
        } else if (_animal->Status == AnimalStatus::InRescueVehicle) {
            // An animal in the vehicle with no timer running has no marker, so the object goes and
            // the steps after the switch are skipped.
            engine::Destroy(&GetSceneObject());
            return;
        } else {
            if (_buttonImage) _buttonImage->FillAmount = 1.0f;
            _state = ButtonState::ReadyForRescue;
        }
        break;
    case AnimalStatus::InReception:
    case AnimalStatus::Completed:
        engine::Destroy(&GetSceneObject());
        return;
    default:
        // No drive to show: the ring stays whole.
        if (_buttonImage) _buttonImage->FillAmount = 1.0f;
        // Availability is sampled only when this method runs. No timer is set here, so LateUpdate
        // will not look again.
        if (RescueVehicleController::IsAvailable()) {
            _state = ButtonState::WaitingRescue;
        } else {
            _state = ButtonState::WaitingArrival;
            scale = SMALL;
        }
        break;
    }
    if (_rect) _rect->LocalScale = {scale, scale, 1.0f};
    if (_updateTimer) RefreshRing();
    if (_animator) _animator->SetInteger(STATE_HASH, static_cast<int>(_state));
}

void AnimalButton::LateUpdate() {
    Place();
    if (!_updateTimer || !_animal) return;
    if (_animal->StatusTimerActive)
        RefreshRing();
    else
        UpdateButtonState();
}

// A riding animal is placed above the vehicle, others at their map location. Each early return
// before the projection leaves the marker where it last stood.
void AnimalButton::Place() {
    engine::Camera* camera = engine::Camera::Main();
    MapController* map = _map.Get();
    if (!_animal || !_rect || !camera || !map) return;
    auto s = _animal->Status;
    bool riding = s == AnimalStatus::InRescueVehicle || (s == AnimalStatus::ReturningToNature && _animal->StatusTimerActive);
    engine::Vector3 world;
    float rise = 0;
    if (riding) {
        auto* vehicle = map->RescueVehicle ? map->RescueVehicle->GetComponent<engine::Transform>() : nullptr;
        if (!vehicle) return;
        world = vehicle->Position();
        engine::Canvas* canvas = _rect->GetCanvas();
        // Layout units become screen units through the canvas scale: at a scale of 2 the marker
        // rises 100, and a vehicle at y 400 puts it at y 300.
        rise = ABOVE_VEHICLE * (canvas ? canvas->ScaleFactor() : 1.0f);
    } else if (s == AnimalStatus::Idle || s == AnimalStatus::WaitingRescue || s == AnimalStatus::ReturningToNature) {
        // Checked before the cast below, which would turn a negative index into a huge one.
        if (_animal->MapLocation < 0 || _animal->MapLocation >= map->MapLocationCount()) return;
        MapLocation* place = map->MapLocations()[static_cast<size_t>(_animal->MapLocation)].Get();
        auto* spot = place ? place->GetComponent<engine::Transform>() : nullptr;
        if (!spot) return;
        world = spot->Position();
    } else {
        return;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // Behind the camera there is no point to float over: off the screen it goes.
    if (screen.z <= 0) {
        // PlaceMarker is not reached on this path, so the arrow and the edge flag are reset by
        // hand.
        if (engine::Image* arrow = _edgeArrow.Get()) arrow->SetEnabled(false);
        _onEdge = false;
        _rect->SetPosition({-10000.0f, -10000.0f});
        return;
    }
    _onEdge = MarkerArea::PlaceMarker(*_rect, {screen.x, screen.y - rise}, _edgeArrow.Get());
}

void AnimalButton::OnClick() {
    if (!_animal) return;
    const bool timer = _animal->StatusTimerActive;
    switch (_animal->Status) {
    case AnimalStatus::ReturningToNature:
        if (timer) return;
        PlayGuiSound(AudioIdentifier::ButtonTap02);
        Events::Instance().Raise(std::make_shared<ShowRewardsPopupEvent>(_animal));
        break;
    case AnimalStatus::WaitingRescue:
        if (timer) return;
        PlayGuiSound(AudioIdentifier::ButtonTap02);
        Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(_animal));
        break;
    case AnimalStatus::Idle:
        // Asked afresh at the tap, as the vehicle may have become free or busy since _state was
        // chosen.
        if (!RescueVehicleController::IsAvailable()) return;
        PlayGuiSound(AudioIdentifier::ButtonTap01);
        if (AnimalManager::Exists()) AnimalManager::Instance()->ChangeStatus(_animal, AnimalStatus::WaitingRescue);
        break;
    default:
        break;
    }
}

} // namespace wildmend
