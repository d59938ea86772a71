#include <cstdlib>

#include "app/GameOptions.h"

namespace wildmend {

std::filesystem::path DefaultDataDir() {
    // The XDG data folder on desktops; phones give the app's own folder instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wildmend";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wildmend";
    return std::filesystem::current_path() / "wildmend-data";
}

} // namespace wildmend
