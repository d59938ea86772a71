#include "match3/Match3Sound.h"

#include "audio/AudioManager.h"

namespace wildmend {

void PlayMatch3Sound(AudioIdentifier id) {
    if (!AudioManager::Exists()) return;
    AudioManager* audio = AudioManager::Instance();
    if (audio->IsSoundEnabled()) audio->PlaySound(id, AudioManager::MixerGroup::Gui);
}

} // namespace wildmend
