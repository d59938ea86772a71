/*
 * Passes interface sounds to PlayGuiSound and music to the AudioManager, dropping music when no
 * manager exists.
 */
#include "match3/Match3Sound.h"

#include "audio/AudioManager.h"
#include "audio/GuiSound.h"

namespace wildmend {

void PlayMatch3Sound(AudioIdentifier id) { PlayGuiSound(id); }

void PlayMatch3Music(AudioIdentifier id) {
    if (AudioManager::Exists()) AudioManager::Instance()->PlayMusic(id);
}

} // namespace wildmend
