#pragma once
// Hands a web address to the device's browser.
#include <string_view>

namespace engine {

class UrlLauncher {
public:
    // Only http and https addresses with a host and no spaces or control
    // characters are opened; anything else could start another program.
    static bool IsOpenableUrl(std::string_view url);
    // Starts the desktop's opener with the address as its one argument (no
    // shell). False, with a log line, when the address is refused or the
    // opener cannot be started.
    static bool Open(std::string_view url);
};

} // namespace engine
