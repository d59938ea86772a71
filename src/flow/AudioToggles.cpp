/*
 * Links two toggles to one combined audio state. Awake splits the AudioManager's state into a
 * sound and a music value, and OnToggleChanged reads both toggles again and sends them as a pair
 * to GuiManager. Either manager may be absent: its step is then skipped.
 */
#include "flow/AudioToggles.h"

#include "audio/AudioManager.h"
#include "engine/ui/Toggle.h"
#include "flow/GuiManager.h"

namespace wildmend {

void AudioToggles::Awake() {
    // The audio state outlives the menu: show what it is now.
    bool soundOn = true, musicOn = true;
    if (AudioManager::Exists()) {
        switch (AudioManager::Instance()->CurrentAudioState()) {
        case AudioManager::AudioState::NoAudio:
            soundOn = musicOn = false;
            break;
        case AudioManager::AudioState::MusicOnSfxOff:
            soundOn = false;
            break;
        case AudioManager::AudioState::SfxOnMusicOff:
            musicOn = false;
            break;
        // Any other state, like a missing AudioManager, leaves both switches on.
        default:
            break;
        }
    }
    if (auto* sound = SoundToggle.Get()) {
        // Set before subscribing: a change reported now would make OnToggleChanged read the music
        // toggle before it has its value.
        sound->SetIsOn(soundOn, false);
        _soundSubscription = sound->OnValueChanged.AddListener([this](bool) { OnToggleChanged(); });
    }
    if (auto* music = MusicToggle.Get()) {
        music->SetIsOn(musicOn, false);
        _musicSubscription = music->OnValueChanged.AddListener([this](bool) { OnToggleChanged(); });
    }
}

void AudioToggles::OnDestroy() {
    if (auto* sound = SoundToggle.Get()) sound->OnValueChanged.RemoveListener(_soundSubscription);
    if (auto* music = MusicToggle.Get()) music->OnValueChanged.RemoveListener(_musicSubscription);
}

void AudioToggles::OnToggleChanged() {
    // An unassigned toggle counts as on, so a panel with only a music switch, turned off, sends
    // (true, false).
    bool soundOn = SoundToggle ? SoundToggle->IsOn() : true;
    bool musicOn = MusicToggle ? MusicToggle->IsOn() : true;
    // The tap is requested before the state changes, so it is still under the old setting.
    if (AudioManager::Exists())
        AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap01, AudioManager::MixerGroup::Gui);
    if (GuiManager::Exists()) GuiManager::Instance()->UpdateAudioState(soundOn, musicOn);
}

} // namespace wildmend
