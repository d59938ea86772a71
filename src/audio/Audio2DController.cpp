/*
 * Requests one configured sound from AudioManager as the component wakes, at once or through a
 * routine that waits first.
 */
#include "audio/Audio2DController.h"

namespace wildmend {

void Audio2DController::Awake() {
    if (!PlayOnAwake || ClipId == AudioIdentifier::InvalidAudioId || _playRoutine.IsRunning()) return;
    if (DelayAfterAwake > 0)
        _playRoutine = StartRoutine(PlayLater());
    else
        PlayClip();
}

engine::Routine Audio2DController::PlayLater() {
    co_await engine::WaitForSeconds{DelayAfterAwake};
    PlayClip();
    _playRoutine = {};
}

void Audio2DController::PlayClip() {
    // Looked up only now, after any delay; without a manager the request is dropped.
    if (!AudioManager::Exists()) return;
    AudioManager::Instance()->PlaySound(ClipId, MixerGroup, ClipDelay, ClipLoop, ClipDuration, ClipTimeOffset,
                                        ClipFadeInDuration, ClipVolumeToStartFade);
}

} // namespace wildmend
