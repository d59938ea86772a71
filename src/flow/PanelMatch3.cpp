/*
 * Both buttons play the same tap sound and then pass their request to GuiManager.
 */
#include "flow/PanelMatch3.h"

#include "audio/AudioManager.h"
#include "flow/GuiManager.h"

namespace wildmend {

namespace {
void PlayTap() {
    // Without a sound manager the press is silent but the change of screen still goes ahead.
    if (AudioManager::Exists())
        AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap01, AudioManager::MixerGroup::Gui);
}
} // namespace

void PanelMatch3::OnGoToMap() {
    PlayTap();
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
}

void PanelMatch3::OnGoToRC() {
    PlayTap();
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
}

} // namespace wildmend
