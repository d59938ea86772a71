/*
 * Holds a group's volume, clamped to 0..1, and fades it linearly. BeginTransition records the
 * start, target and duration; the volume then moves only as AdvanceTransition is called with
 * elapsed seconds. A duration of 0 means no fade is running.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace engine {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, float volume) {
    return std::make_shared<AudioMixerGroup>(std::move(name), volume);
}

AudioMixerGroup::AudioMixerGroup(std::string name, float volume) : _name(std::move(name)), _volume(Clamp01(volume)) {}

void AudioMixerGroup::SetVolume(float volume) {
    _volume = Clamp01(volume);
    _transitionDuration = 0;
}

void AudioMixerGroup::BeginTransition(float target, double seconds) {
    target = Clamp01(target);
    if (seconds <= 0) {
        SetVolume(target);
        return;
    }
    // Starting from the present volume keeps a fade that replaces another from jumping.
    _transitionFrom = _volume;
    _transitionTo = target;
    _transitionElapsed = 0;
    _transitionDuration = seconds;
}

bool AudioMixerGroup::AdvanceTransition(double seconds) {
    if (_transitionDuration <= 0) return false;
    _transitionElapsed += seconds;
    // Within a microsecond counts as done, so sixtieths of a second never cost an extra frame.
    if (_transitionElapsed >= _transitionDuration - 1e-6) {
        // Takes the exact target, so no overshoot or rounding remains.
        _volume = _transitionTo;
        _transitionDuration = 0;
        return false;
    }
    // Fading from 1.0 to 0.2 over 2 seconds, 0.5 seconds elapsed gives t = 0.25 and a volume of
    // 0.8.
    double t = _transitionElapsed / _transitionDuration;
    _volume = static_cast<float>(_transitionFrom + (_transitionTo - _transitionFrom) * t);
    return true;
}

} // namespace engine
