#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "flow/GuiManager.h"
#include "scenes/CaptionScreen.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

void BuildMergeGameScene(engine::Scene& scene) {
    CaptionScreen screen(scene, "MergeGameCanvas", "Treatment", "Bandage", UiKit::SKY);
    // The puzzle brings its own listener while the boot scene's is off.
    screen.Canvas()->AddComponent<engine::AudioListener>();
    screen.AddButton("BackToRescueCentreButton", "Rescue centre", "IconRescueCentre", true)
        ->OnClick.AddListener([] {
            if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
        });
}

} // namespace wildmend
