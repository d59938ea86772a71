/*
 * Looks up a requested track in a map built from the clip list, loads its clip on first use and
 * puts it on one audio source. With a fade, tweens drive the source's volume: down first if
 * something is audible, then the swap, then up. SwitchTo is the one place that changes the current
 * identifier, so during a fade-out CurrentClipId still names the old track. Clips and source must
 * be set before Play can start anything.
 */
#include "audio/MusicHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "foundation/Constant.h"

namespace wildmend {

void MusicHandler::Awake() { BuildTable(); }

void MusicHandler::SetMusicClips(std::vector<MusicClip> clips) {
    _musicClips = std::move(clips);
    BuildTable();
}

void MusicHandler::SetSourceMusic(engine::AudioSource* source) { _sourceMusic = source; }

// Lazily loaded clips are stored only in this map's entries, so a rebuild forgets them and the
// next Play loads them again.
void MusicHandler::BuildTable() {
    _music.clear();
    for (const auto& entry : _musicClips) _music.emplace(entry.Id, entry); // the first per identifier wins
}

void MusicHandler::Play(AudioIdentifier audioId, bool loop, float delay, bool fadeIn,
                        std::function<void(AudioIdentifier)> onComplete) {
    if (audioId == AudioIdentifier::InvalidAudioId || audioId == _currentClipId) {
        if (onComplete) onComplete(audioId);
        return;
    }
    auto it = _music.find(audioId);
    if (it != _music.end() && !it->second.ClipData.Clip && !it->second.ClipData.ClipName.empty())
        it->second.ClipData.Clip = engine::AudioClip::Load(it->second.ClipData.ClipName);
    // Nothing on the source has changed yet, so a failed lookup or load leaves the current music
    // playing.
    if (it == _music.end() || !it->second.ClipData.Clip) {
        engine::Log::Error("Could not find music for requested audioId: " + AudioIdentifierName(audioId));
        return;
    }
    engine::AudioSource* source = _sourceMusic.Get();
    if (!source) {
        engine::Log::Error("MusicHandler on " + GetSceneObject().Name + " has no music source");
        return;
    }
    // Copied out of the table, because the fade-out callback needs it later, when SetMusicClips
    // may have rebuilt the map.
    MusicClip music = it->second;
    float volume = music.ClipData.Volume;

    if (!fadeIn) {
        // Only a fade sets the volume: without one the source keeps its own.
        SwitchTo(audioId, music, loop);
        source->Play();
        return;
    }
    if (source->Clip() && source->Volume() > 0) {
        engine::Ref<MusicHandler> self(this);
        engine::Ref<engine::AudioSource> target(source);
        // The requested delay belongs to the fade-in, so the fade-out starts with none. From a
        // source at 0.4 to a track of 0.5 the volume runs 0.4 to 0, the clip is swapped, then it
        // runs 0 to 0.5.
        FadeMusic(source, source->Volume(), 0.0f, 0.0f, Constant::MUSIC_FADE_OUT_DURATION,
                  [self, target, audioId, music, loop, delay, volume] {
                      if (!self || !target) return;
                      self->SwitchTo(audioId, music, loop);
                      self->FadeMusic(target.Get(), 0.0f, volume, delay, Constant::MUSIC_FADE_IN_DURATION, nullptr);
                  });
        return;
    }
    SwitchTo(audioId, music, loop);
    source->SetVolume(0.0f);
    FadeMusic(source, 0.0f, volume, delay, Constant::MUSIC_FADE_IN_DURATION, nullptr);
}

// Leaves the source stopped with the new clip; the caller starts it, directly or through a rising
// fade.
void MusicHandler::SwitchTo(AudioIdentifier audioId, const MusicClip& music, bool loop) {
    engine::AudioSource* source = _sourceMusic.Get();
    if (!source) return;
    _currentClipId = audioId;
    source->Stop();
    source->SetClip(music.ClipData.Clip);
    source->SetLoop(loop);
    source->SetOutputGroup(_musicMixerGroup);
    source->SetEnabled(true);
}

void MusicHandler::FadeMusic(engine::AudioSource* source, float startVolume, float targetVolume, float delay,
                             float duration, std::function<void()> onComplete) {
    if (!source) return;
    engine::Ref<engine::AudioSource> target(source);
    engine::Tween::Value(source, startVolume, targetVolume, duration)
        .SetDelay(delay)
        .SetEase(engine::Ease::Linear)
        .SetOnStart([target, startVolume, targetVolume] {
            if (!target) return;
            target->SetVolume(startVolume);
            // A falling fade works on what is already playing and must not restart it.
            if (startVolume < targetVolume) target->Play();
        })
        .SetOnUpdate([target](float value) {
            if (target) target->SetVolume(value);
        })
        .SetOnComplete([target, targetVolume, onComplete = std::move(onComplete)] {
            if (target) target->SetVolume(targetVolume);
            if (onComplete) onComplete();
        });
}

void MusicHandler::SetPaused(bool isPausing) {
    engine::AudioSource* source = _sourceMusic.Get();
    if (!source) return;
    if (isPausing) {
        // The flag is set only for music that was really playing, so a later resume does not start
        // a source that was silent before.
        if (!_isPaused && source->Enabled() && source->IsPlaying()) {
            _isPaused = true;
            source->Pause();
        }
        return;
    }
    if (!_isPaused) return;
    source->SetEnabled(true);
    // NOTE: the flag clears even when new music was started while paused (it
    // is playing then), or IsOn would stay false for music that is heard.
    _isPaused = false;
    if (!source->IsPlaying()) source->UnPause();
}

} // namespace wildmend
