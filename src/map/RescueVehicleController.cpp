/*
 * Drives the vehicle by the clock instead of by adding up movement. SetAssignedAnimal plans a
 * route and an arrival time into the shared job; Update turns the seconds left into a distance
 * from the destination, finds that point on the route and moves the transform towards it. The job
 * is shared by the class and lives in DataManager, while the follow state and the label belong to
 * one instance. Route points are in the parent's frame, _followPosition is in world space.
 */
#include "map/RescueVehicleController.h"

#include <algorithm>

#include "animals/AnimalManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/RoadPoint.h"
#include "persistence/ClockManager.h"
#include "persistence/DataManager.h"

namespace wildmend {

namespace {

using engine::Vector3;

// NOTE: the job lives in the game data store, so it survives the map scene and
// is saved with the animals.
VehicleJob& Shared() { return DataManager::Vehicle(); }

} // namespace

const std::shared_ptr<AnimalData>& RescueVehicleController::AssignedAnimal() { return Shared().AssignedAnimal; }
const std::vector<Vector3>& RescueVehicleController::Route() { return Shared().Route; }
float RescueVehicleController::TravelDistance() { return Shared().TravelDistance; }

// A job without an arrival time gets the present moment, which is then kept: the drive counts as
// over and later calls agree on when it ended.
DateTime RescueVehicleController::ArrivalTime() {
    VehicleJob& job = Shared();
    if (!job.ArrivalTime) job.ArrivalTime = ClockManager::CurrentServerTime();
    return *job.ArrivalTime;
}

void RescueVehicleController::ResetSharedState() { Shared() = VehicleJob{}; }

Vector3 RescueVehicleController::LocalPosition() const {
    auto* transform = GetComponent<engine::Transform>();
    return transform ? transform->LocalPosition() : Vector3::zero;
}

void RescueVehicleController::SetTimerLabel(engine::UiRect* holder, engine::Text* text) {
    _timer = holder;
    _timerText = text;
}

void RescueVehicleController::Plan(Vector3 from, Vector3 to) {
    VehicleJob& job = Shared();
    if (MapController* map = MapController::Of(*this))
        map->CalculateRoute(from, to, job.Route, job.TravelDistance);
    // A route of 30 units at a speed of 5 ends 6 seconds from now.
    job.ArrivalTime = ClockManager::CurrentServerTime().AddSeconds(job.TravelDistance / MapController::VehicleSpeed());
}

void RescueVehicleController::SetAssignedAnimal(std::shared_ptr<AnimalData> value) {
    VehicleJob& job = Shared();
    MapController* map = MapController::Of(*this);
    if (!value) {
        job.AssignedAnimal = nullptr;
        RoadPoint* centre = map ? map->RescueCentreRoadPoint.Get() : nullptr;
        Plan(LocalPosition(), centre ? centre->LocalPosition() : LocalPosition());
        DataManager::RescueVehicleArrivalTime() = ArrivalTime();
        if (AnimalManager::Exists()) AnimalManager::Instance()->RescueVehicleArrivalTime = ArrivalTime();
        DataManager::Save();
        return;
    }
    if (value->Id == 0 && value->Status != AnimalStatus::ReturningToNature && map)
        map->FollowWithCamera(GetComponent<engine::Transform>());
    // The animal is a shared record whose status can change in place, so the status last planned
    // for is kept apart. A repeat with neither changed returns here; planning again would move the
    // arrival time of the running drive.
    if (value == job.AssignedAnimal && value->Status == job.LastAnimalStatus) return;
    job.AssignedAnimal = value;
    job.LastAnimalStatus = value->Status;

    MapLocation* place = map ? map->GetMapLocation(value->MapLocation) : nullptr;
    RoadPoint* centre = map ? map->RescueCentreRoadPoint.Get() : nullptr;
    if (!place || !centre) {
        // Nowhere to drive: the job stands still where it is.
        job.Route.clear();
        job.TravelDistance = 0;
        job.ArrivalTime = ClockManager::CurrentServerTime();
    } else if (value->Status == AnimalStatus::InRescueVehicle) {
        // With the animal on board the drive starts at the animal's place, not where the vehicle
        // is drawn; in other states it starts from the vehicle's own position.
        Plan(place->LocalPosition(), centre->LocalPosition());
    } else {
        Plan(LocalPosition(), place->LocalPosition());
    }
    value->TravelDistance = job.TravelDistance;
    value->StatusChangeTime = ArrivalTime();
    // The job and the animal's arrival time are kept together.
    engine::Prefs::Batch batch(engine::Prefs::Current());
    DataManager::SaveAnimal(value);
    DataManager::Save();
}

void RescueVehicleController::Start() {
    if (MapController* map = MapController::Of(*this)) map->RescueVehicle = this;
    if (auto* transform = GetComponent<engine::Transform>()) _followPosition = transform->Position();
}

void RescueVehicleController::Update() {
    auto* transform = GetComponent<engine::Transform>();
    if (!transform) return;
    const VehicleJob& job = Shared();
    const float speed = MapController::VehicleSpeed();
    double secondsLeft = (ArrivalTime() - ClockManager::CurrentServerTime()).TotalSeconds();
    // Distance still to go, measured from the destination. With 4 seconds left at speed 5 it is 20
    // units, or 15 while following because of the lead; after arrival the clamp holds it at 0.
    float toDrive = std::clamp(static_cast<float>((secondsLeft - (_isFollowing ? LEAD_SECONDS : 0.0)) * speed), 0.0f,
                               job.TravelDistance);

    const engine::Transform* frame = transform->Parent();
    auto world = [frame](Vector3 local) { return frame ? frame->TransformPoint(local) : local; };
    // Walks back from the destination. With a last segment of 8, one of 10 before it and 12 to go,
    // the last uses up 8 and the point lies 4 units, t = 0.4, back along the other. A route of
    // fewer than two points runs no pass and leaves _followPosition as it was.
    for (int k = static_cast<int>(job.Route.size()) - 2; k >= 0; --k) {
        Vector3 a = job.Route[static_cast<size_t>(k) + 1], b = job.Route[static_cast<size_t>(k)];
        float length = Vector3::Distance(a, b);
        if (toDrive > length) {
            toDrive -= length;
            continue;
        }
        // NOTE: a zero-length segment (two points in one spot) stands at its end; the
        // ratio would be 0 / 0.
        float t = length > 0 ? std::clamp(toDrive / length, 0.0f, 1.0f) : 0.0f;
        _followPosition = world(a + (b - a) * t);
        break;
    }
    if (auto ground = MapController::GroundBelow(_followPosition)) _followPosition = *ground;

    Vector3 position = transform->Position();
    float gap = Vector3::Distance(position, _followPosition);
    if (gap > ARRIVED && _isFollowing) {
        transform->LookAt(_followPosition);
        // Catches up faster when far behind: a gap of 6.5 gives 8 units a second, and from 4.5
        // down it is a steady 4.
        float step = 2.0f * std::max(gap - 2.5f, 2.0f) * engine::Time::DeltaTime();
        transform->SetPosition(Vector3::MoveTowards(position, _followPosition, step));
    } else if (gap > ARRIVED) {
        // Not following yet, as on a freshly loaded map: jump straight to the clock's point, then
        // follow with the lead from the next frame.
        transform->SetPosition(_followPosition);
        _isFollowing = true;
    } else if (secondsLeft <= 0) {
        // NOTE: caught up with the lead target mid-drive it keeps following;
        // stopping would aim the next frame at the clock point a second behind
        // and jump the vehicle back onto it.
        _isFollowing = false;
    }

    const auto& animal = job.AssignedAnimal;
    _updateTimer = animal && animal->StatusTimerActive;
    if (_updateTimer) RefreshLabel();
    if (_timer && _timer->GetSceneObject().ActiveSelf() != _updateTimer) _timer->GetSceneObject().SetActive(_updateTimer);
}

// Needs an assigned animal; Update calls it only while one has a running timer.
void RescueVehicleController::RefreshLabel() {
    const auto& animal = Shared().AssignedAnimal;
    if (_timerText)
        _timerText->SetText(ClockManager::FormatTimeLeft(ClockManager::TimeRemaining(animal->StatusChangeTime)));
    engine::Camera* camera = engine::Camera::Main();
    auto* transform = GetComponent<engine::Transform>();
    if (!_timer || !camera || !transform) return;
    Vector3 screen = camera->WorldToScreenPoint(transform->Position());
    bool loaded = animal->Status == AnimalStatus::InRescueVehicle || animal->Status == AnimalStatus::ReturningToNature;
    _timer->SetPosition({screen.x, screen.y - (loaded ? LABEL_ABOVE_LOADED : LABEL_ABOVE_EMPTY)});
}

} // namespace wildmend
