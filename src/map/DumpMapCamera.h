#pragma once
// The map camera for automation scripts ("dump"), null when no map is shown:
//
//   {"position": [x, y, z], "rotation": [pitch, yaw, roll], "zoom": 38.5,
//    "followTarget": "RescueVehicle", "moving": false}
//
// The position is the pivot's on the ground, the rotation its Euler degrees,
// the zoom the distance from the pivot to the camera; followTarget names the
// object followed, or null.
#include <nlohmann/json.hpp>

namespace wildmend {

nlohmann::ordered_json DumpMapCamera();

} // namespace wildmend
