/*
 * Forwards a sound to the manager's Gui group once a manager exists and its sound is enabled.
 */
#include "audio/GuiSound.h"

#include "audio/AudioManager.h"

namespace wildmend {

void PlayGuiSound(AudioIdentifier id, float delay) {
    if (!AudioManager::Exists()) return;
    AudioManager* audio = AudioManager::Instance();
    if (audio->IsSoundEnabled()) audio->PlaySound(id, AudioManager::MixerGroup::Gui, delay);
}

} // namespace wildmend
