#pragma once
// The rescue vehicle's job: the animal it serves, its current drive and when
// that drive ends. Class-wide, so it outlives the map scene, and kept with the
// animals in the game data store, so it outlives the process too.
#include <memory>
#include <optional>
#include <vector>

#include "animals/records/AnimalData.h"
#include "engine/math/Vector3.h"

namespace wildmend {

struct VehicleJob {
    // Local positions from start to destination.
    std::vector<engine::Vector3> Route;
    // Length of Route, map units.
    float TravelDistance = 0;
    // Unset until the first drive is planned: then "now" when first asked.
    std::optional<DateTime> ArrivalTime;
    // The served animal's status when the drive was planned.
    AnimalStatus LastAnimalStatus = AnimalStatus::Idle;
    // None when the vehicle is free. NOTE: the same record as in the animal list.
    std::shared_ptr<AnimalData> AssignedAnimal;
};

} // namespace wildmend
