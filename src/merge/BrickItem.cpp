/*
 * Maps medical items to names and back through one table; a name's position there is its item's
 * value, so both must keep the same order.
 */
#include "merge/BrickItem.h"

#include <array>

namespace wildmend {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(BrickItem::NumItems)> NAMES = {
    "Bandage", "Scissors", "Stethoscope", "Pills",        "Injection", "Clipboard",
    "Thermometer", "Medicine", "XRay", "HeartMonitor", "DripFeeder"};

} // namespace

std::string_view ToString(BrickItem item) {
    const auto index = static_cast<int32_t>(item);
    // Comparing signed values catches Null (-1) as well as NumItems (11) and stray casts.
    if (index < 0 || index >= static_cast<int32_t>(NAMES.size())) return "Null";
    return NAMES[index];
}

std::optional<BrickItem> ParseBrickItem(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<BrickItem>(i);
    return std::nullopt;
}

} // namespace wildmend
