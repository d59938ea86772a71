/*
 * Checks a web address, then starts xdg-open on it without waiting for it to finish. Started
 * process ids go into a static list, and each Open first collects those that have exited, so a
 * finished opener stays uncollected until the next call.
 */
#include "engine/platform/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Openers exit once the browser has the address; collect them so they leave no zombies.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed; ECHILD means there is
        // nothing left to collect.
        return result == pid || (result < 0 && errno == ECHILD);
    });
}

} // namespace

bool UrlLauncher::IsOpenableUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    std::string_view rest = url.substr(schemeLength);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (char c : url) {
        // Unsigned, so UTF-8 bytes above 0x7F don't turn negative and fail the test below.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool UrlLauncher::Open(std::string_view url) {
    ReapChildren();
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Open link: refused to open a link that is not an http or https address");
        return false;
    }
    std::string opener = "xdg-open";
    std::string address(url);
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so errno is not read.
    if (error != 0) {
        engine::Log::Warning("Open link: could not start the browser (" +
                             std::string(std::strerror(error)) + ")");
        return false;
    }
    Children().push_back(pid);
    return true;
}

} // namespace engine
