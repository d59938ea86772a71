#pragma once
// Hands a web address to the device's browser.
#include <string_view>

namespace engine {

class UrlLauncher {
public:
    // Only http and https addresses with a host and no spaces or control
    // characters are opened; anything else could start another program.
    static bool IsOpenableUrl(std::string_view url);
    // Hands the address to SDL_OpenURL (the desktop's opener, with the address
    // as its one argument and no shell; the phone's browser; a new tab on the
    // web). False, with a log line, when the address is refused or the
    // platform cannot open it.
    static bool Open(std::string_view url);
};

} // namespace engine
