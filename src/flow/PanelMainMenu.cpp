/*
 * Answers the play button with a tap sound and a change to the kept screen, or to the map when no
 * GameManager exists.
 */
#include "flow/PanelMainMenu.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"

namespace wildmend {

void PanelMainMenu::OnEnable() {
    _isGameStarted = false;
}

void PanelMainMenu::OnPlayGame() {
    if (_isGameStarted) return;
    if (AudioManager::Exists())
        AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap01, AudioManager::MixerGroup::Gui);
    if (GuiManager::Exists()) {
        // Set only when a GuiManager exists; otherwise the next press tries again.
        _isGameStarted = true;
        if (GameManager::Exists())
            GameManager::Instance()->GoToKeptScreen();
        else
            GuiManager::Instance()->OnGoToMapEvent();
    }
}

} // namespace wildmend
