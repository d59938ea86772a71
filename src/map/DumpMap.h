#pragma once
// The map for automation scripts ("dump"):
//
//   {"loaded": true,
//    "places": [{"index": 0, "name": "Place0", "position": [x, y, z], "travelDistance": 4.8,
//                "animal": 0}],
//    "vehicle": {"assignedAnimal": 0, "position": [x, y, z], "heading": 90.0,
//                "arrivalTime": "2027-...Z", "travelDistance": 7.9, "free": false},
//    "camera": {...}, "markers": [...], ...}
//
// "animal" is the first live animal on the place (null when none); "heading" is
// the vehicle's turn about the vertical in degrees (0 faces +z); "camera" is the
// map camera's view (see DumpMapCamera); the markers, popups, bubble and gold
// counter are the interface's (see DumpMapInterface). Without the map
// scene there are no places and the vehicle has no position, but its job is
// class-wide and is still written.
#include <nlohmann/json.hpp>

namespace wildmend {

nlohmann::ordered_json DumpMap();

} // namespace wildmend
