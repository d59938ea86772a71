/*
 * Forwards a map sound to the audio manager; without one, nothing happens.
 */
#include "map/MapSound.h"

#include "audio/AudioManager.h"

namespace wildmend {

void PlayMapSound(AudioIdentifier id, float delay) {
    if (AudioManager::Exists()) AudioManager::Instance()->PlaySound(id, AudioManager::MixerGroup::Gui, delay);
}

} // namespace wildmend
