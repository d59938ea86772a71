/*
 * Names the game's per-user data and cache folders, both under the name wildmend.
 */
#include "app/GameOptions.h"
#include "engine/platform/PlatformFolders.h"

namespace wildmend {

std::filesystem::path DefaultDataDir() { return engine::UserDataFolder("wildmend"); }

std::optional<std::filesystem::path> DefaultCacheDir() { return engine::UserCacheFolder("wildmend"); }

} // namespace wildmend
