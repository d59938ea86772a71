#include <string>

#include "animals/records/AnimalData.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "flow/PanelMatch3.h"
#include "match3/Match3Manager.h"
#include "scenes/CaptionScreen.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

void BuildGameScene(engine::Scene& scene) {
    // The animal the level is played for, handed over before the scene loads.
    std::string picture = "TilePaw";
    if (auto& animal = Match3Manager::CurrentAnimal) picture = std::string(ToString(animal->Type));
    CaptionScreen screen(scene, "GameSceneCanvas", "Rescue level", picture, UiKit::SKY);
    // The level brings its own listener while the boot scene's is off.
    screen.Canvas()->AddComponent<engine::AudioListener>();
    engine::Ref<PanelMatch3> panel(screen.Canvas()->AddComponent<PanelMatch3>());
    screen.AddButton("ToRescueCentreButton", "Rescue centre", "IconRescueCentre", false)
        ->OnClick.AddListener([panel] {
            if (panel) panel->OnGoToRC();
        });
    screen.AddButton("ToMapButton", "Back to map", "IconMap", true)->OnClick.AddListener([panel] {
        if (panel) panel->OnGoToMap();
    });
}

} // namespace wildmend
