#pragma once
// The medical items of the treatment: item k is the brick of level k.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

enum class BrickItem : int32_t {
    Bandage = 0,
    Scissors = 1,
    Stethoscope = 2,
    Pills = 3,
    Injection = 4,
    Clipboard = 5,
    Thermometer = 6,
    Medicine = 7,
    XRay = 8,
    HeartMonitor = 9,
    DripFeeder = 10,
    NumItems = 11,
    Null = -1,
};

// The enumerator's name; "Null" for anything that is not an item.
std::string_view ToString(BrickItem item);
// An item (Bandage .. DripFeeder) by its name.
std::optional<BrickItem> ParseBrickItem(std::string_view name);

} // namespace wildmend
