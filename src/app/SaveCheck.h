#pragma once
// `--check-save`: opens a save folder's store with the game's own code, reads
// what a start-up reads (gold, the animals and the vehicle's job, the merge
// puzzle's progress and its current board) and prints what it found as one JSON
// line. For tools that check a save after the game was killed.
#include <filesystem>
#include <iosfwd>

namespace wildmend {

//   {"store": ".../prefs.db", "found": true, "goldStored": true, "gold": 850,
//    "animals": 4, "completed": 2, "mergeCoins": 51, "board": "MergeGame1", "bricks": 0,
//    "keptAside": [], "setAside": [], "errors": [], "ok": true}
//
// 0 when everything read cleanly (a folder with no store yet counts as clean);
// 1 when a record had to be set aside now ("setAside"), one was kept aside by
// an earlier start ("keptAside", "<key>.corrupt"), or reading logged an error
// (a store that had to be moved aside, say).
// NOTE: reading writes what a start-up would write: a bad record is set aside
// in the store it was found in, so check a copy where that matters.
int CheckSave(const std::filesystem::path& dataDir, std::ostream& out);

} // namespace wildmend
