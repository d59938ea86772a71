#pragma once
// The languages the player's system prefers, most wanted first ("de_AT",
// "en"): the desktop's settings, or the browser's languages on the web.
// Empty when the system says nothing.
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> SystemPreferredLocales();

} // namespace engine
