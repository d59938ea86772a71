/*
 * Checks a web address by its scheme, the first character after it and its bytes, then passes it
 * to SDL. Open runs the check itself, so a caller need not call IsOpenableUrl first.
 */
#include "engine/platform/UrlLauncher.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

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
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the test
        // below without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool UrlLauncher::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Open link: refused to open a link that is not an http or https address");
        return false;
    }
    // The platform's own way: the desktop's opener, the phone's browser, a new tab on the web.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        engine::Log::Warning(std::string("Open link: could not start the browser (") + SDL_GetError() + ")");
        return false;
    }
    return true;
}

} // namespace engine
