/*
 * Hands the scene manager six pairs of scene name and build function, passing the functions
 * without calling them. Names and builders are matched here alone: the name from SceneMatch3Game,
 * for one, leads to BuildGameScene.
 */
#include "scenes/SceneRegistry.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "foundation/Strings.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ScreenScenes.h"

namespace wildmend {

void RegisterScenes(engine::SceneManager& scenes) {
    using Names = Strings::Game;
    scenes.Register(BOOT_SCENE, BuildBootScene);
    scenes.Register(std::string(Names::SceneMainMenu()), BuildMainMenuScene);
    scenes.Register(std::string(Names::SceneMap()), BuildMapScene);
    scenes.Register(std::string(Names::SceneMatch3Game()), BuildGameScene);
    scenes.Register(std::string(Names::SceneRescueCentre()), BuildRescueCentreScene);
    scenes.Register(std::string(Names::SceneMergeGame()), BuildMergeGameScene);
}

} // namespace wildmend
