#include "scenes/SceneRegistry.h"

#include "engine/core/SceneManager.h"
#include "scenes/BootScene.h"

namespace wildmend {

void RegisterScenes(engine::SceneManager& scenes) { scenes.Register(BOOT_SCENE, BuildBootScene); }

} // namespace wildmend
