#include "engine/ui/Button.h"
#include "flow/GuiManager.h"
#include "scenes/CaptionScreen.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

void BuildRescueCentreScene(engine::Scene& scene) {
    CaptionScreen screen(scene, "RescueCentreCanvas", "Rescue centre", "IconRescueCentre", UiKit::SKY);
    screen.AddButton("TreatmentButton", "Treatment", "Stethoscope", false)->OnClick.AddListener([] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMergeGameEvent(0);
    });
    screen.AddButton("MapButton", "Back to map", "IconMap", true)->OnClick.AddListener([] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
    });
}

} // namespace wildmend
