/*
 * Gathers a JSON snapshot of the map from the running game. DumpMap finds the controller through
 * the game manager and walks its places, asking Occupant who stands on each, then adds the
 * vehicle, whose job comes from static calls and whose position comes from its object. Last it
 * attaches the camera's section and hands the same JSON object to DumpMapInterface, which writes
 * its keys beside the others.
 */
#include "map/DumpMap.h"

#include "animals/AnimalManager.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "flow/GameManager.h"
#include "map/DumpMapCamera.h"
#include "map/DumpMapInterface.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/RescueVehicleController.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Coordinates go in as they are, without the rounding of the camera dump.
Json Point(engine::Vector3 p) { return Json::array({p.x, p.y, p.z}); }

// Scans in list order, so when two unfinished animals share a place the earlier one is reported.
Json Occupant(int32_t index) {
    if (!AnimalManager::Exists()) return nullptr;
    for (const auto& animal : AnimalManager::Instance()->Animals())
        if (animal && animal->MapLocation == index && animal->Status != AnimalStatus::Completed) return animal->Id;
    return nullptr;
}

} // namespace

Json DumpMap() {
    Json map = Json::object();
    MapController* controller = GameManager::Exists() ? GameManager::Instance()->Map.Get() : nullptr;
    map["loaded"] = controller != nullptr;
    Json places = Json::array();
    if (controller)
        for (int32_t i = 0; i < controller->MapLocationCount(); ++i) {
            // A dead reference is skipped but still counted: if place 1 of 0, 1 and 2 is gone, the
            // indexes written are 0 and 2.
            const MapLocation* place = controller->MapLocations()[static_cast<size_t>(i)].Get();
            if (!place) continue;
            auto* transform = place->GetComponent<engine::Transform>();
            places.push_back({{"index", i},
                              {"name", place->GetSceneObject().Name},
                              {"position", transform ? Point(transform->Position()) : Json(nullptr)},
                              {"travelDistance", place->TravelDistance()},
                              {"animal", Occupant(i)}});
        }
    map["places"] = std::move(places);

    Json vehicle = Json::object();
    const auto& animal = RescueVehicleController::AssignedAnimal();
    vehicle["assignedAnimal"] = animal ? Json(animal->Id) : Json(nullptr);
    RescueVehicleController* truck = controller ? controller->RescueVehicle.Get() : nullptr;
    auto* transform = truck ? truck->GetComponent<engine::Transform>() : nullptr;
    vehicle["position"] = transform ? Point(transform->Position()) : Json(nullptr);
    vehicle["heading"] = transform ? Json(transform->EulerAngles().y) : Json(nullptr);
    vehicle["arrivalTime"] = RescueVehicleController::ArrivalTime().ToIsoString();
    vehicle["travelDistance"] = RescueVehicleController::TravelDistance();
    vehicle["free"] = RescueVehicleController::IsAvailable();
    map["vehicle"] = std::move(vehicle);
    map["camera"] = DumpMapCamera();
    DumpMapInterface(map);
    return map;
}

} // namespace wildmend
