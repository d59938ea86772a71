/*
 * Runs the map scene from one start-up routine and two animal events. The routine drops road
 * points and places onto the ground and has each place work out its route. After a short wait it
 * walks the animal list, giving each animal a place, a marker if its status calls for one, and the
 * vehicle if it needs it. The road points must be settled before the routes, which are measured
 * between them, and the routes before the placing, which compares travel times. Events that come
 * later go through the same helpers, so new and loaded animals are placed by one set of rules.
 */
#include "map/MapController.h"

#include <cmath>
#include <string>

#include "animals/AnimalManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene3d/Transform.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "map/AnimalButton.h"
#include "map/CameraController.h"
#include "map/MapLocation.h"
#include "map/RescueCentreButton.h"
#include "map/RescueVehicleController.h"
#include "map/RoadPoint.h"
#include "map/RoadSearch.h"
#include "persistence/DataManager.h"

namespace wildmend {

namespace {

bool NeedsVehicle(AnimalStatus status) {
    return status == AnimalStatus::WaitingRescue || status == AnimalStatus::InRescueVehicle ||
           status == AnimalStatus::ReturningToNature;
}

// Where the ray finds no ground the transform keeps its height.
void SnapToGround(engine::Transform& transform) {
    if (auto ground = MapController::GroundBelow(transform.Position())) transform.SetPosition(*ground);
}

} // namespace

MapController* MapController::Of(const engine::Component& component) {
    if (GameManager::Exists())
        if (MapController* map = GameManager::Instance()->Map.Get()) return map;
    // Also reached when the game manager exists but holds no live map.
    return component.GetSceneObject().GetComponentInParent<MapController>();
}

std::optional<engine::Vector3> MapController::GroundBelow(engine::Vector3 world) {
    static const int mask = engine::PhysicsLayers::GetMask({"MapCollider"});
    engine::RaycastHit hit;
    // Only x and z of the given position count. The ray runs from height 50 down to 50 - 100 =
    // -50, so ground outside that band is not found.
    engine::Ray ray({world.x, SNAP_HEIGHT, world.z}, engine::Vector3::down);
    if (!engine::Physics::Raycast(ray, hit, SNAP_LENGTH, mask)) return std::nullopt;
    return hit.Point;
}

float MapController::VehicleSpeed() {
    // The last bad speed reported; 1 while the speed is good.
    static float reported = 1.0f;
    float speed = GameManager::Exists() ? GameManager::Instance()->VehicleSpeed() : 1.0f;
    // NaN fails the first test and infinity the second, so the division in AssignMapLocation gets
    // a finite, positive speed.
    if (speed > 0 && std::isfinite(speed)) {
        // Forgets the last bad value, so the same bad speed is logged again if it returns after a
        // good one.
        reported = 1.0f;
        return speed;
    }
    // NaN never equals itself, hence the second test; without it a NaN speed would log on every
    // call. The starting value 1 is a good speed, so the first bad one always differs from it.
    bool same = speed == reported || (std::isnan(speed) && std::isnan(reported));
    if (!same) {
        reported = speed;
        engine::Log::Error("MapController: vehicle speed " + std::to_string(speed) +
                           " is not positive; the map drives at 1");
    }
    return 1.0f;
}

void MapController::Awake() {
    if (GameManager::Exists()) GameManager::Instance()->Map = this;
    auto& events = Events::Instance();
    events.AddListener<NewAnimalCreated>(this, &MapController::OnNewAnimalCreated, false);
    events.AddListener<AnimalStatusUpdated>(this, &MapController::OnAnimalStatusUpdated, false);
}

void MapController::OnDestroy() {
    if (_isAppQuiting) return;
    auto& events = Events::Instance();
    // Undoes the two subscriptions of Awake, so that no event reaches a destroyed controller.
    events.RemoveListener<NewAnimalCreated>(this, &MapController::OnNewAnimalCreated);
    events.RemoveListener<AnimalStatusUpdated>(this, &MapController::OnAnimalStatusUpdated);
}

void MapController::Start() { StartRoutine(StartUp()); }

// Searches the scene on each call and caches nothing, so every route calculation pays for one
// search.
std::vector<RoadPoint*> MapController::RoadPoints() const {
    std::vector<RoadPoint*> points;
    GetSceneObject().GetComponentsInChildren(points, true);
    return points;
}

engine::Routine MapController::StartUp() {
    for (RoadPoint* point : RoadPoints())
        if (auto* transform = point->GetComponent<engine::Transform>()) SnapToGround(*transform);
    std::vector<MapLocation*> locations;
    GetSceneObject().GetComponentsInChildren(locations, true);
    // The order found here is the index saved in AnimalData::MapLocation. Reordering the places in
    // the scene therefore moves animals that are already saved.
    _mapLocations.assign(locations.begin(), locations.end());
    for (MapLocation* location : locations) {
        if (auto* transform = location->GetComponent<engine::Transform>()) SnapToGround(*transform);
        location->CalculateRoute();
    }

    co_await engine::WaitForSeconds{START_DELAY};

    if (AnimalManager::Exists()) {
        // One commit for the whole start-up: each waiting animal hands the
        // vehicle on, and a commit apiece is a long wait with many of them.
        engine::Prefs::Batch batch(engine::Prefs::Current());
        // Index loop: handlers below may add animals.
        AnimalList& animals = AnimalManager::Instance()->Animals();
        for (size_t i = 0; i < animals.size(); ++i) {
            // A copy of the pointer, not a reference into the list: an animal added further down
            // may make the list reallocate.
            std::shared_ptr<AnimalData> animal = animals[i];
            if (!animal) continue;
            MapLocation* place = PlaceOf(animal);
            if (place) animal->TravelDistance = place->TravelDistance();
            bool marker = false;
            switch (animal->Status) {
            case AnimalStatus::Idle:
            case AnimalStatus::WaitingRescue:
            case AnimalStatus::ReturningToNature:
                marker = true;
                break;
            case AnimalStatus::InRescueVehicle:
                marker = animal->StatusTimerActive;
                break;
            default:
                break;
            }
            if (marker && place) CreateAnimalButton(animal);
            // Done for every animal, with or without a marker, so that one which no longer needs
            // the vehicle lets go of it.
            UpdateVehicle(animal);
        }
        // A marker made before a later animal released the vehicle still shows it busy.
        UpdateMarkers();
    }
    // Set before the progression starts, so whatever that sets off already sees IsStarted as true.
    _started = true;
    if (RescueCentreMarker) RescueCentreMarker->UpdateButtonState();
    if (AnimalManager::Exists()) AnimalManager::Instance()->StartAnimalProgression();
}

MapLocation* MapController::GetMapLocation(int32_t index) const {
    if (index < 0 || index >= MapLocationCount()) {
        engine::Log::Error("MapController: no place " + std::to_string(index) + " (the map has " +
                           std::to_string(_mapLocations.size()) + ")");
        return nullptr;
    }
    // Can still be null for a valid index, when the place itself is gone.
    return _mapLocations[static_cast<size_t>(index)].Get();
}

MapLocation* MapController::PlaceOf(const std::shared_ptr<AnimalData>& animal) {
    // With five places, a stored 7 is reset to -1 and drawn again below. On a map without places
    // the stored index is kept, and GetMapLocation reports it and returns null.
    if (animal->MapLocation >= MapLocationCount() && MapLocationCount() > 0) {
        // A place stored by a map with more places than this one.
        engine::Log::Warning("MapController: animal " + std::to_string(animal->Id) + " had place " +
                             std::to_string(animal->MapLocation) + ", beyond the " +
                             std::to_string(MapLocationCount()) + " places; it gets a new one");
        animal->MapLocation = -1;
    }
    if (animal->MapLocation < 0 && !AssignMapLocation(animal)) return nullptr;
    return GetMapLocation(animal->MapLocation);
}

bool MapController::AssignMapLocation(const std::shared_ptr<AnimalData>& animal) {
    const int32_t count = MapLocationCount();
    if (count == 0) {
        engine::Log::Error("MapController: the map has no places; animal " + std::to_string(animal->Id) +
                           " gets none and no marker");
        return false;
    }
    // Starts with every index and strikes out those in use: with five places and other animals at
    // 1 and 3, the draw is among 0, 2 and 4.
    std::vector<int32_t> free;
    for (int32_t i = 0; i < count; ++i) free.push_back(i);
    if (AnimalManager::Exists())
        for (const auto& other : AnimalManager::Instance()->Animals()) {
            // NOTE: a completed animal has gone home; its place is free again.
            if (!other || other == animal || other->Status == AnimalStatus::Completed) continue;
            auto it = std::find(free.begin(), free.end(), other->MapLocation);
            // Nothing is struck out for an animal still at -1, or for a second animal sharing a
            // place.
            if (it != free.end()) free.erase(it);
        }
    // Stands when every place is taken: the animal then shares place 0.
    int32_t chosen = 0;
    if (!free.empty()) {
        const float speed = VehicleSpeed();
        for (int draw = 1; draw <= MAX_PLACE_DRAWS; ++draw) {
            // Drawn with replacement, so a place that was too far can come up again. Range's upper
            // end is relied on to be exclusive, else the index could run past the list.
            chosen = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
            MapLocation* place = _mapLocations[static_cast<size_t>(chosen)].Get();
            float seconds = place ? place->TravelDistance() / speed : 0.0f;
            // At speed 20 a route of 300 takes 15 seconds: too long for a MaxTravelTime of 10,
            // accepted for one of 15. If all draws fail, the last place drawn is kept.
            if (!(seconds > animal->MaxTravelTime)) break;
        }
    }
    animal->MapLocation = chosen;
    // Kept at once: a restart must find the animal where its marker stood.
    DataManager::SaveAnimal(animal);
    // Runs only when a place is assigned, so an animal that comes back with a valid stored place
    // does not move the camera from here.
    if (animal->Id == 0)
        if (MapLocation* place = _mapLocations[static_cast<size_t>(chosen)].Get())
            FollowWithCamera(place->GetComponent<engine::Transform>());
    return true;
}

void MapController::CalculateRoute(engine::Vector3 from, engine::Vector3 to, std::vector<engine::Vector3>& route,
                                   float& travelDistance) const {
    using engine::Vector3;
    // Cleared first, so both early returns leave the empty route and zero length that callers are
    // promised.
    route.clear();
    travelDistance = 0;
    const RoadPoint* fromPoint = nullptr;
    const RoadPoint* toPoint = nullptr;
    float fromBest = 0, toBest = 0;
    for (const RoadPoint* point : RoadPoints()) {
        Vector3 p = point->LocalPosition();
        float df = Vector3::Distance(p, from), dt = Vector3::Distance(p, to);
        // Nearest in a straight line; on a tie the point found first stays.
        if (!fromPoint || df < fromBest) fromPoint = point, fromBest = df;
        if (!toPoint || dt < toBest) toPoint = point, toBest = dt;
    }
    // Both nearest points are set on the first pass of the loop, so this one test covers toPoint
    // as well.
    if (!fromPoint) {
        engine::Log::Error("MapController: the map has no road points; no route");
        return;
    }
    // Searched backwards, from the `to` end, so that GoalToStart already reads from `from` to
    // `to`. The last leg goes in as toBest and is not added below, so Length is taken to include
    // it: with a road of 40 and a last leg of 2 it is 42, and a first leg of 3 makes 45.
    auto result = RoadSearch::Run(*toPoint, *fromPoint, toBest);
    if (!result.Reached) {
        engine::Log::Error("MapController: the road from \"" + fromPoint->GetSceneObject().Name +
                           "\" does not reach \"" + toPoint->GetSceneObject().Name + "\"; no route");
        return;
    }
    for (const RoadPoint* point : result.GoalToStart) route.push_back(point->LocalPosition());
    travelDistance = result.Length;
    // So small that in practice only coinciding points count as the same; this keeps a doubled
    // point out of the route.
    constexpr float SAME = 1.401298464e-45f;
    if (Vector3::Distance(route.front(), from) > SAME) {
        // Must come before the insert, after which the front would be `from` itself and the
        // distance 0.
        travelDistance += Vector3::Distance(route.front(), from);
        route.insert(route.begin(), from);
    }
    if (Vector3::Distance(route.back(), to) > SAME) route.push_back(to);
}

engine::Vector3 MapController::RescueCentrePosition() const {
    // The world origin stands in while no centre has been set.
    return _rescueCentrePosition ? _rescueCentrePosition->Position() : engine::Vector3::zero;
}

// Does not look for an existing marker: each call makes another one.
void MapController::CreateAnimalButton(const std::shared_ptr<AnimalData>& animal) {
    if (!_animalButtonTemplate || !_canvas) return;
    engine::SceneObject* marker = _animalButtonTemplate(_canvas.Get());
    if (!marker) return;
    if (auto* button = marker->GetComponent<AnimalButton>()) {
        button->SetMap(this);
        button->SetAnimal(animal);
    }
}

void MapController::FollowWithCamera(engine::Transform* target) {
    if (CameraController* camera = Camera.Get()) camera->Follow(target);
}

void MapController::UpdateVehicle(const std::shared_ptr<AnimalData>& animal) {
    // An animal that does not need the vehicle may release it only if it is the one assigned. If A
    // is being driven and B turns Idle, A keeps the vehicle.
    RescueVehicleController* vehicle = RescueVehicle.Get();
    if (!vehicle) return;
    if (NeedsVehicle(animal->Status))
        vehicle->SetAssignedAnimal(animal);
    else if (RescueVehicleController::AssignedAnimal() == animal)
        vehicle->SetAssignedAnimal(nullptr);
}

// Refreshes all markers, not just that of the changed animal, because the others show whether the
// vehicle is busy.
void MapController::UpdateMarkers() {
    std::vector<AnimalButton*> buttons;
    if (_canvas) _canvas->GetComponentsInChildren(buttons, true);
    for (AnimalButton* button : buttons) button->UpdateButtonState();
}

void MapController::OnNewAnimalCreated(const NewAnimalCreated& e) {
    if (!e.Animal) return;
    std::shared_ptr<AnimalData> animal = e.Animal;
    MapLocation* place = PlaceOf(animal);
    if (place) animal->TravelDistance = place->TravelDistance();
    auto s = animal->Status;
    if (place && (s == AnimalStatus::Idle || s == AnimalStatus::WaitingRescue || s == AnimalStatus::ReturningToNature))
        CreateAnimalButton(animal);
    UpdateVehicle(animal);
    if (RescueCentreMarker) RescueCentreMarker->UpdateButtonState();
}

void MapController::OnAnimalStatusUpdated(const AnimalStatusUpdated& e) {
    if (!e.Animal) return;
    // The vehicle comes first, since the markers refreshed next read its new assignment.
    UpdateVehicle(e.Animal);
    UpdateMarkers();
    if (RescueCentreMarker) RescueCentreMarker->UpdateButtonState();
}

} // namespace wildmend
