#pragma once
// The rescue centre for automation scripts ("dump"):
//
//   {"loaded": true,
//    "cards": [{"name": "Animal_0", "animal": 0, "type": "Raccoon", "room": "Examination",
//               "state": 1, "timerLeft": 7.5, "skipShown": true}],
//    "rooms": [{"name": "ExaminationRoom", "location": "Examination", "caption": "Examination"}],
//    "nextDrop": "Examination", "dragLabel": "",
//    "figures": [{"animal": 0, "type": "Raccoon", "hanging": false, "position": [x, y, z]}],
//    "truck": {"state": "away", "badgeShown": true, "badgePicture": true, "badgeText": "0:42"},
//    "bubble": {"speaker": "Nurse", "text": "..."}, "handShown": false}
//
// A card's skip button is "Skip_" and the animal's Id. "room" is the room of the animal's status; "nextDrop" the room the next
// legal drag goes to (null when none); "speaker" is null while the bubble is
// hidden. Without the rescue centre scene only "loaded": false is written.
#include <nlohmann/json.hpp>

namespace wildmend {

nlohmann::ordered_json DumpRescueCentre();

} // namespace wildmend
