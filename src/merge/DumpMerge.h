#pragma once
#include <nlohmann/json.hpp>

namespace wildmend {

// The merge board as a player sees it, for automation dumps; null when no
// merge game is on screen.
nlohmann::ordered_json DumpMerge();

} // namespace wildmend
