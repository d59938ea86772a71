#pragma once
// The tile-matching level in play, kept under "LevelInPlay" after every move
// (and when a booster is armed), so a kill or a closed window brings it back
// as it was; leaving the level by the game's own ways deletes it.
//
//   {"Animal": 3, "Level": 3, "Board": ["P L B", ...], "MovesLeft": 12,
//    "Goals": [4, 0], "Continued": false, "Armed": "Dynamite"}
//
// Animal is the rescued animal's Id (-1: a level of the path); Board is the
// board's token form at rest; Goals the count of each goal; Armed the armed
// booster or null. A text that cannot be read is kept under
// "LevelInPlay.corrupt" with an error line, and the level starts afresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wildmend {

struct LevelInPlay {
    static constexpr std::string_view KEY = "LevelInPlay";

    int32_t Animal = -1;
    int32_t Level = -1;
    std::vector<std::string> Board;
    int32_t MovesLeft = 0;
    std::vector<int32_t> Goals;
    bool Continued = false;
    // The booster's name, empty when none is armed.
    std::string Armed;

    void Save() const;
    // The kept level, or nothing (none kept, or unreadable: then kept aside).
    static std::optional<LevelInPlay> Read();
    static void Clear();

    std::string ToJson() const;
    static std::optional<LevelInPlay> FromJson(std::string_view text, std::string& error);
};

} // namespace wildmend
