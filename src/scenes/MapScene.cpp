#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "flow/GuiManager.h"
#include "scenes/CaptionScreen.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

void BuildMapScene(engine::Scene& scene) {
    CaptionScreen screen(scene, "MapCanvas", "Map", "IconMap", UiKit::SKY);
    screen.AddButton("MenuButton", "Menu", "IconBack", false)->OnClick.AddListener([] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMainMenuEvent();
    });
    screen.AddButton("MergeButton", "Treatment", "Stethoscope", false)->OnClick.AddListener([] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMergeGameEvent(0);
    });
    screen.AddButton("RescueCentreButton", "Rescue centre", "IconRescueCentre", false)
        ->OnClick.AddListener([] {
            if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
        });
    screen.AddButton("LevelButton", "Rescue level", "IconPlay", true)->OnClick.AddListener([] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMatch3GameEvent();
    });
}

} // namespace wildmend
