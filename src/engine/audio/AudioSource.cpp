/*
 * Keeps the playback state of one source and moves it forward in time, whether or not a device
 * voice is held. Play and PlayDelayed go through Begin, which has the AudioSystem track the
 * source; Advance then uses up the delay, moves the position and loops or ends the clip.
 * _generation rises on each start, stop and seek, which tells the backend to apply the position
 * anew. The voice is given back when playback ends or the source is disabled or destroyed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Within a microsecond counts as reached, so sixtieths of a second never cost a frame.
constexpr double EPSILON = 1e-6;
} // namespace

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // Stopping first rewinds and releases the voice, so the old clip's position is not carried
    // into the new one.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { _pitch = std::clamp(pitch, 0.0f, 3.0f); }
void AudioSource::SetPriority(int priority) { _priority = std::clamp(priority, 0, 256); }

void AudioSource::SetTime(float seconds) {
    double length = _clip ? _clip->LengthSeconds() : 0.0;
    // Without a clip the length is 0, so any time becomes 0.
    _position = std::clamp(static_cast<double>(seconds), 0.0, length);
    ++_generation;
}

void AudioSource::Play() { Begin(0); }
void AudioSource::PlayDelayed(float seconds) { Begin(std::max(0.0f, seconds)); }

void AudioSource::Begin(double delay) {
    if (!IsActiveAndEnabled()) {
        if (!_warnedDisabled) {
            Log::Warning("AudioSource on " + GetSceneObject().Name + " cannot play while it is disabled");
            _warnedDisabled = true;
        }
        return;
    }
    if (!_clip) return;
    // A source already playing starts over; one that is not keeps its position, so SetTime before
    // Play takes effect.
    if (_playing) _position = 0;
    _playing = true;
    _paused = false;
    _delay = delay;
    ++_generation;
    if (!_tracked)
        if (Engine* engine = Engine::Current()) engine->GetOrAddSystem<AudioSystem>().Track(this);
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _delay = 0;
    _position = 0;
    ++_generation;
    ReleaseVoice();
}

float AudioSource::EffectiveVolume() const { return _volume * (_outputGroup ? _outputGroup->Volume() : 1.0f); }

bool AudioSource::Advance(double seconds, bool listenerPaused) {
    if (!_playing || !_clip) {
        _playing = false;
        return false;
    }
    // A pause holds the delay as well as the position; returning true keeps the source counted as
    // playing.
    if (_paused || (listenerPaused && !_ignoreListenerPause)) return true;
    double left = seconds;
    if (_delay > 0) {
        if (_delay > left + EPSILON) {
            _delay -= left;
            return true;
        }
        // The rest of the step after the delay is played: a 0.04 s delay in a 0.1 s step leaves
        // 0.06 s.
        left = std::max(0.0, left - _delay);
        _delay = 0;
    }
    _position += left * _pitch;
    double length = _clip->LengthSeconds();
    if (_position >= length - EPSILON) {
        // A zero-length clip ends even when looping, as fmod by 0 would give NaN.
        if (_loop && length > 0) {
            // In a 2 s clip, 2.05 wraps to 0.05. _generation stays as it is, so the wrap does not
            // count as a seek.
            _position = std::fmod(_position, length);
            // A position within EPSILON short of the end passes through fmod unchanged and is
            // moved to the start here.
            if (_position >= length - EPSILON) _position = 0;
        } else {
            _playing = false;
            _position = 0;
            ReleaseVoice();
            return false;
        }
    }
    return true;
}

void AudioSource::ReleaseVoice() {
    if (_voice < 0) return;
    // The lock fails once the device is gone, leaving only the source's own fields to clear.
    if (auto device = _device.lock()) device->Release(_voice);
    _voice = -1;
    _device.reset();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

} // namespace engine
