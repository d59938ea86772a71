#pragma once
// The game state for automation scripts ("dump"): every animal with all its
// fields, and the player's resources.
//
//   {"animals": [{"Id": 0, "Type": "Raccoon", ..., "Reward3": {"Commodity": "Food", "Quantity": 10}}],
//    "currentAnimalInMergeGame": 0, "rescueVehicleArrivalTime": "2027-...Z",
//    "resources": {"Gold": 500, "Water": 50, "Food": 25, "MergeLevel": 0,
//                  "HasPlayerVisitedRescueCentre": false}}
//
// Each animal in its stored form (animals/records/AnimalDataJson.h). Without an animal
// manager the store's list is dumped; without resources "resources" is null.
#include <nlohmann/json.hpp>

namespace wildmend {

nlohmann::ordered_json DumpAnimalsAndResources();

} // namespace wildmend
