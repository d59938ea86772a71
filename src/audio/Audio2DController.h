#pragma once
// Makes its object sound when it is created: one identified sound through the
// sound-effects manager, at once or after a delay.
#include "audio/AudioIdentifier.h"
#include "audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace wildmend {

class Audio2DController : public engine::Component {
public:
    // Scene settings, read when the component is created.
    AudioIdentifier ClipId = AudioIdentifier::InvalidAudioId;
    // Null routes to the effects group.
    AudioManager::MixerGroup MixerGroup = AudioManager::MixerGroup::Null;
    bool PlayOnAwake = true;
    float DelayAfterAwake = 0;
    // Passed unchanged to AudioManager::PlaySound.
    float ClipDelay = 0;
    bool ClipLoop = false;
    float ClipDuration = 0;
    float ClipTimeOffset = 0;
    float ClipFadeInDuration = 0;
    float ClipVolumeToStartFade = 0;

    void PlayClip();

protected:
    void Awake() override;

private:
    engine::Routine PlayLater();

    engine::RoutineHandle _playRoutine;
};

} // namespace wildmend
