#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioDevice;
class AudioMixerGroup;

// Plays one clip. Its playback state (playing, position, loop wrap, the end of
// a clip) is the engine's own and advances with real (unscaled) frame time,
// the clock a sound device runs on, whether or not a device is open; the
// device only follows it. The same clock counts PlayDelayed's delay.
//
// Play on a stopped source starts at Time (0 after Stop or the clip's end, so
// set Time before Play for a start offset); on a playing or paused source it
// restarts from 0. Disabling the component stops it; enabling it plays the
// clip when PlayOnAwake is set. A source plays only while active and enabled.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A different clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume); // 0..1
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch); // 0..3; speeds the position as much as the sound
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _outputGroup; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) { _outputGroup = std::move(group); }
    // 0 (most important) .. 256; when the device runs out of voices a source
    // may take the voice of one with a larger number.
    int Priority() const { return _priority; }
    void SetPriority(int priority);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool IgnoreListenerPause() const { return _ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { _ignoreListenerPause = ignore; }

    // Playback position in seconds of the clip.
    float Time() const { return static_cast<float>(_position); }
    // Seeks (clamped to the clip); on a stopped source it is the start offset.
    void SetTime(float seconds);

    void Play();
    // Starts after seconds of real time; IsPlaying is true while it waits.
    void PlayDelayed(float seconds);
    void Pause();
    void UnPause();
    void Stop();
    // Started (or waiting to start) and not paused.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    // Seconds left before a delayed play starts (0 once it sounds).
    float DelayRemaining() const { return static_cast<float>(_delay); }
    // Playing, past its delay and not paused: what would be heard with a listener.
    bool IsSounding() const { return _playing && !_paused && _delay <= 0 && _clip; }
    // Loudness the device gets: volume times the output group's volume.
    float EffectiveVolume() const;
    bool HasVoice() const { return _voice >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    friend class AudioDevice;
    void Begin(double delay);
    // Advances by seconds of real time; false once the source has stopped.
    bool Advance(double seconds, bool listenerPaused);
    void ReleaseVoice();

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _outputGroup;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    int _priority = 128;
    bool _playOnAwake = true;
    bool _ignoreListenerPause = false;

    double _position = 0;
    double _delay = 0;
    bool _playing = false;
    bool _paused = false;
    // Bumped on every start and seek so the device knows to reposition.
    uint64_t _generation = 0;
    bool _tracked = false;
    bool _warnedDisabled = false;
    int _voice = -1;
    std::weak_ptr<AudioDevice> _device;
};

} // namespace engine
