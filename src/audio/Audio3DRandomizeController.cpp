/*
 * Runs an ambient emitter as a loop of random clips on one audio source. The source's enabled flag
 * doubles as the mark of a started emitter: Awake clears it, PlayerInRange sets it and starts the
 * Randomize routine, and further calls then do nothing.
 */
#include "audio/Audio3DRandomizeController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace wildmend {

void Audio3DRandomizeController::Awake() {
    _thisAudioSource = GetComponent<engine::AudioSource>();
    if (_thisAudioSource) _thisAudioSource->SetEnabled(false);
}

void Audio3DRandomizeController::Start() {
    if (GetSceneObject().ActiveInHierarchy() && IgnorePlayerPosition) PlayerInRange();
}

void Audio3DRandomizeController::PlayerInRange() {
    engine::AudioSource* source = _thisAudioSource.Get();
    if (!source || source->Enabled()) return;
    if (Clips.empty()) {
        if (!_warnedEmpty)
            engine::Log::Warning("Audio3DRandomizeController: \"" + GetSceneObject().Name +
                                 "\" has no clips; it stays silent");
        // Warns once per emitter. The source stays disabled, so a later call can still start it
        // once clips are there.
        _warnedEmpty = true;
        return;
    }
    source->SetEnabled(true);
    PlayRandomClip();
    StopRoutine(_routine);
    _routine = StartRoutine(Randomize());
}

bool Audio3DRandomizeController::PlayRandomClip() {
    engine::AudioSource* source = _thisAudioSource.Get();
    if (!source || Clips.empty()) return false;
    // The range must leave out its upper bound, as Clips.size() is one past the last index.
    source->SetClip(Clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Clips.size())))]);
    // Every clip its own pitch, the first one included.
    if (UseRandomPitch)
        source->SetPitch(engine::Random::Range(std::min(MinPitch, MaxPitch), std::max(MinPitch, MaxPitch)));
    source->Play();
    return true;
}

engine::Routine Audio3DRandomizeController::Randomize() {
    while (true) {
        // Read anew each round, so changed bounds apply from the next draw.
        const float low = std::min(MinFreq, MaxFreq), high = std::max(MinFreq, MaxFreq);
        _interval = engine::Random::Range(low, high);
        // The wait counts from the start of the clip, not its end: with an interval of 5, a clip
        // of 8 seconds is cut off at 5.
        co_await engine::WaitForSeconds{_interval};
        // Fetched again because the source may have gone during the wait; PlayRandomClip then
        // returns false and ends the loop.
        if (engine::AudioSource* source = _thisAudioSource.Get()) source->Stop();
        if (!PlayRandomClip()) co_return;
    }
}

} // namespace wildmend
