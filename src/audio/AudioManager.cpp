/*
 * Turns a sound identifier into a playing source. Init builds the lookup table from the edited
 * list; PlaySound shuffles the entry's clips, takes an idle pooled source or adds one, and starts
 * it; the fade routines then work on that pool slot. A slot index together with the counter value
 * stored at the start identifies one play, and the fades check this pair before they touch the
 * source. SetAudioState blends mixer snapshots, sets the _soundOff flag that PlaySound reads
 * first, and pauses or resumes the music. Requests made before Init find an empty table and only
 * log a warning.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/MusicHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/Constant.h"

namespace wildmend {
namespace {

constexpr int SOURCE_PRIORITY = 128;

// Compares pointers, so two separately loaded copies of one sound count as different clips.
bool IsClipOf(const AudioManager::AudioClipInfo& info, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return false;
    if (info.audioClip == clip) return true;
    return std::find(info.clipVariants.begin(), info.clipVariants.end(), clip) != info.clipVariants.end();
}

} // namespace

void AudioManager::AudioClipInfo::Shuffle() {
    int n = static_cast<int>(clipVariants.size());
    if (n <= 0) return;
    // -1 keeps the current main clip. With two variants the draw is -1, 0 or 1, a third each.
    // Swapping instead of copying keeps the whole set in the entry, so the clip that was replaced
    // can be drawn again later.
    int r = engine::Random::Range(-1, n);
    if (r >= 0) std::swap(audioClip, clipVariants[r]);
}

void AudioManager::SetMixerGroups(std::shared_ptr<engine::AudioMixerGroup> gui,
                                  std::shared_ptr<engine::AudioMixerGroup> sfx) {
    _guiMixerGroup = std::move(gui);
    _sfxMixerGroup = std::move(sfx);
}

void AudioManager::SetSnapshots(Snapshots snapshots) {
    _snapshotDefault = std::move(snapshots.Default);
    _snapshotNoAudio = std::move(snapshots.NoAudio);
    _snapshotMusicNoSfx = std::move(snapshots.MusicNoSfx);
    _snapshotSfxNoMusic = std::move(snapshots.SfxNoMusic);
    _snapshotPaused = std::move(snapshots.Paused);
    _snapshotPopup = std::move(snapshots.Popup);
}

void AudioManager::SetMusicHandler(MusicHandler* handler) { _musicHandler = handler; }
void AudioManager::SetAudioListener(engine::AudioListener* listener) { _audioListener = listener; }

void AudioManager::Start() { Init(); }

void AudioManager::Update() { AdvanceUpdateCounter(); }

void AudioManager::OnDestroy() { SceneSingleton<AudioManager>::OnDestroy(); }

void AudioManager::AdvanceUpdateCounter() {
    int64_t frame = engine::Time::FrameCount();
    // Update and PlaySound both call this; whichever comes first in a frame counts it and later
    // calls return here. _counterFrame starts at -1, so frame 0 is counted too.
    if (frame == _counterFrame) return;
    _counterFrame = frame;
    ++_updateCounter;
}

void AudioManager::Init() {
    if (!_audioListener) {
        // NOTE: a listener already on the object is taken, not joined by a second
        // one: DisableAudioListener switches only the stored one, and the other
        // would keep the game audible.
        engine::AudioListener* listener = GetSceneObject().GetComponent<engine::AudioListener>();
        if (!listener) listener = GetSceneObject().AddComponent<engine::AudioListener>();
        _audioListener = listener;
    }

    _soundDict.clear();
    for (const auto& entry : _soundList) {
        if (entry.audioID == AudioIdentifier::InvalidAudioId) continue;
        std::string name = AudioIdentifierName(entry.audioID);
        // The first usable entry of an identifier wins. An entry rejected below for its null clip
        // never reaches the table, so a later entry with the same identifier can still take its
        // place.
        if (_soundDict.contains(entry.audioID)) {
            engine::Log::Error("Duplicate key detected: " + name + ". Check AudioManager Settings.");
            continue;
        }
        if (!entry.clipInfo.audioClip) {
            engine::Log::Error("ERROR: Null clip found for Audio ID: " + name);
            continue;
        }
        AudioClipInfo info;
        info.audioClip = entry.clipInfo.audioClip;
        // A variant that failed to load (it warned then) would only play silence.
        for (const auto& variant : entry.clipInfo.clipVariants)
            if (variant) info.clipVariants.push_back(variant);
        info.volume = entry.clipInfo.volume;
        info.startTime = entry.clipInfo.startTime;
        _soundDict.emplace(entry.audioID, std::move(info));
    }

    SetAudioState(AudioState::Default);
}

void AudioManager::PlaySound(AudioIdentifier audioID, MixerGroup mixerGroup, float delay, bool loop, float duration,
                             float timeOffset, float fadeInDuration, float volumeToStartFade) {
    if (_soundOff) return;
    auto it = _soundDict.find(audioID);
    if (it == _soundDict.end()) {
        engine::Log::Warning("Could not find sound for requested audioId: " + AudioIdentifierName(audioID));
        return;
    }
    // Update may not have run yet in this frame. Without this call a sound started in the previous
    // frame would still count as started now, and an equal request would be dropped as its
    // duplicate.
    AdvanceUpdateCounter();
    AudioClipInfo& clipInfo = it->second;
    clipInfo.Shuffle();

    // -2 means an equal request has already started in this frame, so this one is dropped. -1
    // means no slot is free: the pool grows by one source until it holds MAX_AUDIO_SOURCES, and
    // after that the new request is dropped rather than a playing sound cut off.
    int index = ReturnUseableIndex(clipInfo, delay);
    if (index == -2) return;
    if (index == -1) {
        if (static_cast<int>(_audioSourceSoundList.size()) >= Constant::MAX_AUDIO_SOURCES) return;
        index = CreatePooledSource();
    }
    StartPooledSource(index, clipInfo, mixerGroup, delay, loop, duration, timeOffset, fadeInDuration,
                      volumeToStartFade);
}

int AudioManager::ReturnUseableIndex(const AudioClipInfo& clipInfo, float delay) const {
    int useable = -1;
    for (size_t i = 0; i < _audioSourceSoundList.size(); ++i) {
        const ActiveSoundInfo& info = _audioSourceSoundList[i];
        engine::AudioSource* source = info.audioSource.Get();
        if (!source) continue;
        bool startedThisFrame = info.updateIndex == _updateCounter;
        // NOTE: any clip of the identifier counts, not only the one just shuffled
        // to, or two requests of one identifier with variants would both play.
        // The stored delay is clamped at 0 and the request's is not: requests
        // with a negative delay are never taken for duplicates.
        if (startedThisFrame && info.delay == delay && IsClipOf(clipInfo, source->Clip())) return -2;
        // Remembers the first idle slot but keeps scanning, since a duplicate may sit further
        // along. A slot started in this frame is passed over even when idle, so one counter value
        // never stands for two plays of the same slot; IsSamePlay relies on that.
        if (useable < 0 && !source->IsPlaying() && !startedThisFrame) useable = static_cast<int>(i);
    }
    return useable;
}

int AudioManager::CreatePooledSource() {
    auto* source = GetSceneObject().AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetIgnoreListenerPause(false);
    source->SetPriority(SOURCE_PRIORITY);
    ActiveSoundInfo info;
    info.audioSource = source;
    // Matches no counter value, as the counter starts at 0 and goes up, so the new slot does not
    // look started.
    info.updateIndex = -1;
    _audioSourceSoundList.push_back(info);
    return static_cast<int>(_audioSourceSoundList.size() - 1);
}

void AudioManager::StartPooledSource(int index, const AudioClipInfo& clipInfo, MixerGroup mixerGroup, float delay,
                                     bool loop, float duration, float timeOffset, float fadeInDuration,
                                     float volumeToStartFade) {
    ActiveSoundInfo& info = _audioSourceSoundList[index];
    engine::AudioSource* source = info.audioSource.Get();
    source->SetClip(clipInfo.audioClip);
    source->SetVolume(clipInfo.volume);
    // A negative timeOffset can move the start back, but not before the clip's beginning:
    // startTime 0.2 with timeOffset -0.5 gives 0.
    source->SetTime(std::max(clipInfo.startTime + timeOffset, 0.0f));
    source->SetLoop(loop);
    // Null and every other value except Gui go to the effects group.
    source->SetOutputGroup(mixerGroup == MixerGroup::Gui ? _guiMixerGroup : _sfxMixerGroup);
    source->SetEnabled(true);
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();

    // Must be stored before the fades below start, because they compare it with the counter value
    // they are given and end at once when the two differ.
    info.updateIndex = _updateCounter;
    info.delay = std::max(delay, 0.0f);
    info.loop = loop;

    // With delay 0.5 and duration 2 the fade begins 2.5 seconds after the call, and the source
    // stops once the fade has run for SOUND_FADE_DURATION.
    if (duration > 0) StartRoutine(FadeSoundOut(index, _updateCounter, delay + duration));
    if (fadeInDuration > 0) {
        source->SetVolume(volumeToStartFade);
        StartRoutine(FadeSoundIn(index, _updateCounter, volumeToStartFade, clipInfo.volume, fadeInDuration, delay));
    }
}

bool AudioManager::IsSamePlay(int index, int updateIndex) const {
    // The index alone is not enough, because slots are reused. If slot 3 was started at counter 40
    // and again at 55, a fade still holding 40 gets false and leaves the newer sound alone. A
    // destroyed source also gives false.
    if (index < 0 || index >= static_cast<int>(_audioSourceSoundList.size())) return false;
    const ActiveSoundInfo& info = _audioSourceSoundList[index];
    return info.audioSource && info.updateIndex == updateIndex;
}

// The fades of one play stop touching its source once the pool hands that
// source to another sound.
engine::Routine AudioManager::FadeSoundOut(int index, int updateIndex, float delay) {
    if (!IsSamePlay(index, updateIndex) || !_audioSourceSoundList[index].audioSource->IsPlaying()) co_return;
    if (delay > 0) co_await engine::WaitForSecondsRealtime{delay};
    if (!IsSamePlay(index, updateIndex)) co_return;
    // Read after the wait, so the fade out begins from the volume the source has by then and does
    // not jump.
    float volume = _audioSourceSoundList[index].audioSource->Volume();
    engine::RoutineHandle fade =
        StartRoutine(FadeAudioSource(index, updateIndex, volume, 0.0f, Constant::SOUND_FADE_DURATION));
    _fadeRoutines.push_back(fade);
    co_await fade;
    std::erase(_fadeRoutines, fade);
    if (IsSamePlay(index, updateIndex)) _audioSourceSoundList[index].audioSource->Stop();
}

engine::Routine AudioManager::FadeSoundIn(int index, int updateIndex, float startVolume, float endVolume,
                                          float duration, float delay) {
    // StartPooledSource has already set the start volume, so a delayed sound needs no change until
    // the delay is over.
    if (delay > 0) co_await engine::WaitForSecondsRealtime{delay};
    if (!IsSamePlay(index, updateIndex)) co_return;
    engine::RoutineHandle fade = StartRoutine(FadeAudioSource(index, updateIndex, startVolume, endVolume, duration));
    _fadeRoutines.push_back(fade);
    co_await fade;
    std::erase(_fadeRoutines, fade);
}

engine::Routine AudioManager::FadeAudioSource(int index, int updateIndex, float startVolume, float targetVolume,
                                              float duration) {
    if (!IsSamePlay(index, updateIndex)) co_return;
    engine::AudioSource* source = _audioSourceSoundList[index].audioSource.Get();
    engine::Ref<AudioManager> self(this);
    // The tween calls this on later frames, when the manager may be gone or the slot in use for
    // another sound, so both are checked at each write. The routine itself lasts as long as the
    // tween, which lets FadeSoundOut await it and stop the source only afterwards.
    auto write = [self, index, updateIndex](float volume) {
        if (self && self->IsSamePlay(index, updateIndex))
            self->_audioSourceSoundList[index].audioSource->SetVolume(volume);
    };
    // Sounds run on real time, so do their fades.
    int id = engine::Tween::Value(source, startVolume, targetVolume, duration)
                 .SetEase(engine::Ease::InCubic)
                 .SetIgnoreTimeScale(true)
                 .SetOnUpdate(write)
                 .SetOnComplete([write, targetVolume] { write(targetVolume); })
                 .Id();
    while (engine::Tween::IsTweening(id)) co_await engine::NextFrame{};
}

engine::Routine AudioManager::Wait(float delay, std::function<void()> onComplete) {
    // Real time, like the snapshot transition it belongs to.
    if (delay > 0) co_await engine::WaitForSecondsRealtime{delay};
    if (onComplete) onComplete();
}

void AudioManager::Transition(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot, float seconds) {
    // A state without a snapshot keeps the current mix; SetAudioState still changes the flag and
    // the music.
    if (snapshot) snapshot->TransitionTo(seconds);
}

void AudioManager::SetAudioState(AudioState state) {
    // Asking for the current state again neither restarts its transition nor queues a second Wait.
    if (state == _currentAudioState) return;
    _currentAudioState = state;
    engine::Ref<AudioManager> self(this);
    switch (state) {
    case AudioState::NoAudio:
        Transition(_snapshotNoAudio, 0.75f);
        // Effects are refused and the music paused only after the 0.75 second blend, so the sound
        // fades away instead of being cut. The two durations belong together: a shorter wait would
        // cut the fade.
        StartRoutine(Wait(0.75f, [self] {
            if (!self) return;
            self->_soundOff = true;
            if (auto* music = self->_musicHandler.Get()) music->SetPaused(true);
        }));
        break;
    case AudioState::MusicOnSfxOff:
        Transition(_snapshotMusicNoSfx, 0.75f);
        // Unlike in NoAudio, new effects are refused at once, while the music resumes immediately
        // so that it can be heard during the blend.
        _soundOff = true;
        if (auto* music = _musicHandler.Get()) music->SetPaused(false);
        break;
    case AudioState::SfxOnMusicOff:
        Transition(_snapshotSfxNoMusic, 0.5f);
        _soundOff = false;
        StartRoutine(Wait(0.5f, [self] {
            if (!self) return;
            if (auto* music = self->_musicHandler.Get()) music->SetPaused(true);
        }));
        break;
    // Paused and Popup change only the mix. Whether effects are accepted and whether the music
    // runs stays as the state before left it.
    case AudioState::Paused:
        Transition(_snapshotPaused, 0.5f);
        break;
    case AudioState::Popup:
        Transition(_snapshotPopup, 0.5f);
        break;
    default:
        Transition(_snapshotDefault, 0.75f);
        _soundOff = false;
        if (auto* music = _musicHandler.Get()) music->SetPaused(false);
        break;
    }
}

void AudioManager::PlayMusic(AudioIdentifier audioId, bool loop, float delay, bool fadeIn) {
    if (auto* music = _musicHandler.Get()) music->Play(audioId, loop, delay, fadeIn, nullptr);
}

void AudioManager::DisableAudioListener(bool isDisabled) {
    if (auto* listener = _audioListener.Get()) listener->SetEnabled(!isDisabled);
}

bool AudioManager::IsMusicEnabled() const {
    const MusicHandler* music = _musicHandler.Get();
    // Without a music handler the music counts as disabled.
    return music && !music->IsPaused();
}

} // namespace wildmend
