#pragma once
// Background music: one source, a table of tracks by identifier, cross-fades
// when the music changes and a pause switch driven by the audio states.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioIdentifier.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
} // namespace engine

namespace wildmend {

class MusicHandler : public engine::Component {
public:
    struct MusicClipData {
        std::shared_ptr<engine::AudioClip> Clip;
        float Volume = 0.5f;
        // Without Clip: the clip of this name, loaded when the music is first played
        // (a track can be megabytes, and start-up plays one of them).
        std::string ClipName = {};
    };
    struct MusicClip {
        AudioIdentifier Id = AudioIdentifier::InvalidAudioId;
        MusicClipData ClipData;
    };

    // Starts the music for audioId. The same music or InvalidAudioId starts
    // nothing and only calls onComplete. With fadeIn, audible music first fades
    // out over MUSIC_FADE_OUT_DURATION; the new one fades in over
    // MUSIC_FADE_IN_DURATION after delay. Without it the music switches at once
    // at the source's current volume and delay is not used.
    void Play(AudioIdentifier audioId, bool loop, float delay = 0, bool fadeIn = true,
              std::function<void(AudioIdentifier)> onComplete = nullptr);
    void SetPaused(bool isPausing);
    // Linear volume tween on game time; plays the source when it rises.
    void FadeMusic(engine::AudioSource* source, float startVolume, float targetVolume, float delay, float duration,
                   std::function<void()> onComplete);
    bool IsOn() const { return !_isPaused; }
    bool IsPaused() const { return _isPaused; }
    AudioIdentifier CurrentClipId() const { return _currentClipId; }

    // Scene data.
    void SetMusicMixerGroup(std::shared_ptr<engine::AudioMixerGroup> group) { _musicMixerGroup = std::move(group); }
    void SetSourceMusic(engine::AudioSource* source);
    engine::AudioSource* SourceMusic() const { return _sourceMusic.Get(); }
    void SetMusicClips(std::vector<MusicClip> clips);
    const std::vector<MusicClip>& MusicClips() const { return _musicClips; }

protected:
    void Awake() override;

private:
    void BuildTable();
    void SwitchTo(AudioIdentifier audioId, const MusicClip& music, bool loop);

    std::shared_ptr<engine::AudioMixerGroup> _musicMixerGroup;
    engine::Ref<engine::AudioSource> _sourceMusic;
    std::vector<MusicClip> _musicClips;
    bool _isPaused = false;
    std::map<AudioIdentifier, MusicClip> _music;
    AudioIdentifier _currentClipId = AudioIdentifier::InvalidAudioId;
};

} // namespace wildmend
