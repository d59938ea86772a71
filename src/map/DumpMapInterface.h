#pragma once
// The map's interface for automation scripts ("dump", inside the map section):
//
//   "markers": [{"name": "AnimalMarker0", "animal": 0, "status": "WaitingRescue",
//                "state": "WaitingArrival", "progress": 0.42}],
//   "rescueCentreMarker": {"name": "RescueCentreMarker", "state": "Idle"},
//   "popups": [{"name": "RescuePopup", "animal": 0, "buttons": ["RescueButton", "RescueCloseButton"]}],
//   "bubble": {"speaker": "Driver", "text": "...", "shown": true, "asks": "RescueCentreButton"},
//   "goldCounter": "1,250",
//   "rescueCentreBadge": false
//
// Only open popups are listed (the buy-coins popup among them, with no animal); "speaker" is null before the first line.
// "asks" is what the shown line asks the player to tap (a marker or the centre's button), or null.
#include <nlohmann/json.hpp>

namespace wildmend {

void DumpMapInterface(nlohmann::ordered_json& map);

} // namespace wildmend
