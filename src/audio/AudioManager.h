#pragma once
// Plays every short sound of the game by identifier from a recycled pool of
// sources, and switches the audio states that mute effects and music.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "audio/AudioIdentifier.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/SceneSingleton.h"

namespace engine {
class AudioClip;
class AudioListener;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;
} // namespace engine

namespace wildmend {

class MusicHandler;

class AudioManager : public SceneSingleton<AudioManager> {
public:
    enum class MixerGroup : int32_t { Gui = 0, Sfx = 1, NumStates = 2, Null = -1 };
    enum class AudioState : int32_t {
        Default = 0,
        NoAudio = 1,
        MusicOnSfxOff = 2,
        SfxOnMusicOff = 3,
        Paused = 4,
        Popup = 5,
        NumStates = 6,
        Null = -1,
    };

    struct AudioClipInfo {
        std::shared_ptr<engine::AudioClip> audioClip;
        // Alternatives to the main clip; empty when there are none.
        std::vector<std::shared_ptr<engine::AudioClip>> clipVariants;
        float volume = 0.5f;
        // Seconds into the clip where playback starts.
        float startTime = 0;
        // Picks the clip of the next play: each of the n + 1 clips equally likely.
        void Shuffle();
    };
    struct AudioClipEntry {
        AudioIdentifier audioID = AudioIdentifier::InvalidAudioId;
        AudioClipInfo clipInfo;
    };
    // One per pooled source.
    struct ActiveSoundInfo {
        engine::Ref<engine::AudioSource> audioSource;
        // The frame counter when it was last started.
        int updateIndex = 0;
        // The start delay it was last given, never below 0.
        float delay = 0;
        bool loop = false;
    };
    // One per audio state.
    struct Snapshots {
        std::shared_ptr<engine::AudioMixerSnapshot> Default, NoAudio, MusicNoSfx, SfxNoMusic, Paused, Popup;
    };

    // delay: seconds before it starts (real time, as sources count it); loop
    // repeats it; duration > 0 fades it out and stops it delay + duration after
    // the call; timeOffset is added to the clip's startTime; fadeInDuration > 0
    // starts it at volumeToStartFade and fades it to the clip's volume after
    // the delay.
    void PlaySound(AudioIdentifier audioID, MixerGroup mixerGroup, float delay = 0, bool loop = false,
                   float duration = 0, float timeOffset = 0, float fadeInDuration = 0, float volumeToStartFade = 0);
    void SetAudioState(AudioState state);
    void PlayMusic(AudioIdentifier audioId, bool loop = true, float delay = 0, bool fadeIn = true);
    void DisableAudioListener(bool isDisabled);
    bool IsSoundEnabled() const { return !_soundOff; }
    bool IsMusicEnabled() const;
    AudioState CurrentAudioState() const { return _currentAudioState; }

    // The identifier table as edited.
    const std::vector<AudioClipEntry>& Sounds() const { return _soundList; }
    const std::vector<ActiveSoundInfo>& ActiveSounds() const { return _audioSourceSoundList; }
    int UpdateCounter() const { return _updateCounter; }

    // Scene data, set by the scene builder.
    void SetSoundList(std::vector<AudioClipEntry> sounds) { _soundList = std::move(sounds); }
    void SetMixerGroups(std::shared_ptr<engine::AudioMixerGroup> gui, std::shared_ptr<engine::AudioMixerGroup> sfx);
    // The output of a group (anything but Gui is the effects group), for scene
    // sources that should follow the sound switch.
    const std::shared_ptr<engine::AudioMixerGroup>& MixerGroupOf(MixerGroup group) const {
        return group == MixerGroup::Gui ? _guiMixerGroup : _sfxMixerGroup;
    }
    void SetSnapshots(Snapshots snapshots);
    Snapshots GetSnapshots() const {
        return {_snapshotDefault, _snapshotNoAudio, _snapshotMusicNoSfx, _snapshotSfxNoMusic, _snapshotPaused,
                _snapshotPopup};
    }
    const std::shared_ptr<engine::AudioMixerGroup>& GetMixerGroup(MixerGroup group) const {
        return group == MixerGroup::Sfx ? _sfxMixerGroup : _guiMixerGroup;
    }
    void SetMusicHandler(MusicHandler* handler);
    MusicHandler* GetMusicHandler() const { return _musicHandler.Get(); }
    void SetAudioListener(engine::AudioListener* listener);
    engine::AudioListener* GetAudioListener() const { return _audioListener.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    // Counts frames: once per frame, before the first request of the frame
    // whatever the order of components, so "this frame" means the same to all.
    void AdvanceUpdateCounter();
    int ReturnUseableIndex(const AudioClipInfo& clipInfo, float delay) const;
    int CreatePooledSource();
    void StartPooledSource(int index, const AudioClipInfo& clipInfo, MixerGroup mixerGroup, float delay, bool loop,
                           float duration, float timeOffset, float fadeInDuration, float volumeToStartFade);
    // Whether pool slot index still holds the play started at updateIndex.
    bool IsSamePlay(int index, int updateIndex) const;
    void Transition(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot, float seconds);

    engine::Routine FadeSoundOut(int index, int updateIndex, float delay);
    engine::Routine FadeSoundIn(int index, int updateIndex, float startVolume, float endVolume, float duration,
                                float delay);
    engine::Routine FadeAudioSource(int index, int updateIndex, float startVolume, float targetVolume,
                                    float duration);
    engine::Routine Wait(float delay, std::function<void()> onComplete);

    std::shared_ptr<engine::AudioMixerGroup> _guiMixerGroup, _sfxMixerGroup;
    std::shared_ptr<engine::AudioMixerSnapshot> _snapshotDefault, _snapshotNoAudio, _snapshotMusicNoSfx,
        _snapshotSfxNoMusic, _snapshotPaused, _snapshotPopup;
    engine::Ref<MusicHandler> _musicHandler;
    std::vector<AudioClipEntry> _soundList;
    std::map<AudioIdentifier, AudioClipInfo> _soundDict;
    std::vector<ActiveSoundInfo> _audioSourceSoundList;
    engine::Ref<engine::AudioListener> _audioListener;
    std::vector<engine::RoutineHandle> _fadeRoutines;
    bool _soundOff = false;
    int _updateCounter = 0;
    int64_t _counterFrame = -1;
    AudioState _currentAudioState = AudioState::Default;
};

} // namespace wildmend
