#pragma once
// Backend header: where the platform lets an app keep its files. Desktops
// follow the XDG rules; phones and the browser give the app folders of its
// own through SDL (the browser's save folder lives in IndexedDB).
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The per-user folder for the app's saves: $XDG_DATA_HOME/app, else
// ~/.local/share/app on desktops; SDL's preference path on phones and in the
// browser. The working folder's app-data when none of those can be had.
std::filesystem::path UserDataFolder(std::string_view app);

// The folder for files that can be made again and may be removed by the
// platform when space runs short: $XDG_CACHE_HOME/app, else ~/.cache/app on
// desktops, the app's cache folder on phones. None in the browser (and where
// no home is known): such files are kept in memory only.
std::optional<std::filesystem::path> UserCacheFolder(std::string_view app);

} // namespace engine
