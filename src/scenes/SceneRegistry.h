#pragma once

namespace engine {
class SceneManager;
}

namespace wildmend {

// Name of the first scene; it holds the managers and is never unloaded.
inline constexpr const char* BOOT_SCENE = "Boot";

// Registers every scene builder of the game.
void RegisterScenes(engine::SceneManager& scenes);

} // namespace wildmend
