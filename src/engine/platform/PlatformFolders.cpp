/*
 * Chooses the save and cache folders by platform at compile time, then takes the first source that
 * answers at run time. Paths built from environment variables are returned without checking that
 * they exist.
 */
#include "engine/platform/PlatformFolders.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

[[maybe_unused]] std::optional<std::filesystem::path> SdlPrefPath(std::string_view app) {
    char* pref = SDL_GetPrefPath("Wildmend", std::string(app).c_str());
    // SDL creates the folder if needed and returns a string the caller must free, so the path
    // copies it first.
    if (!pref) return std::nullopt;
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
}

// An empty variable counts as unset; otherwise an empty XDG_DATA_HOME with app "demo" would give
// the relative path "demo".
[[maybe_unused]] const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::filesystem::path UserDataFolder(std::string_view app) {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    if (auto pref = SdlPrefPath(app)) return *pref;
#else
    if (const char* xdg = Variable("XDG_DATA_HOME")) return std::filesystem::path(xdg) / app;
    if (const char* home = Variable("HOME")) return std::filesystem::path(home) / ".local" / "share" / app;
#endif
    // Last resort: app "demo" run from /tmp gives /tmp/demo-data.
    return std::filesystem::current_path() / (std::string(app) + "-data");
}

std::optional<std::filesystem::path> UserCacheFolder(std::string_view app) {
#if defined(__EMSCRIPTEN__)
    (void)app;
    return std::nullopt;
#elif defined(__ANDROID__)
    // The app's cache folder sits beside its files folder; the system empties it when space runs short.
    (void)app;
    if (const char* files = SDL_AndroidGetInternalStoragePath())
        return std::filesystem::path(files).parent_path() / "cache";
    return std::nullopt;
#elif defined(__IPHONEOS__)
    // Sits inside the folder UserDataFolder returns for the same app, so clearing saves by folder
    // takes the cache too.
    if (auto pref = SdlPrefPath(app)) return *pref / "cache";
    return std::nullopt;
#else
    if (const char* xdg = Variable("XDG_CACHE_HOME")) return std::filesystem::path(xdg) / app;
    if (const char* home = Variable("HOME")) return std::filesystem::path(home) / ".cache" / app;
    return std::nullopt;
#endif
}

} // namespace engine
