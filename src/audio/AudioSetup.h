#pragma once
// The game's sound data as the boot scene uses it: the identifier and music
// tables built from assets/sounds with balanced volumes, the three mixer
// groups and the six audio-state snapshots.
#include <memory>
#include <vector>

#include "audio/AudioIdentifier.h"
#include "audio/AudioManager.h"
#include "audio/MusicHandler.h"

namespace engine {
class AudioMixerGroup;
class SceneObject;
} // namespace engine

namespace wildmend {

class AudioSetup {
public:
    struct SoundLevel {
        AudioIdentifier Id;
        float Volume;
        float StartTime;
    };
    // Effect volumes, balanced by ear: ticks and taps under the rewarding sounds.
    static const std::vector<SoundLevel>& SoundLevels();
    // Music volumes, all about half so effects stay on top.
    static const std::vector<SoundLevel>& MusicLevels();

    // For each identifier of SoundLevels the clip named after it, with the
    // variants <Name>_2, <Name>_3, ... that exist beside it.
    static std::vector<AudioManager::AudioClipEntry> DefaultSoundList();
    static std::vector<MusicHandler::MusicClip> DefaultMusicClips();

    struct Mixer {
        std::shared_ptr<engine::AudioMixerGroup> Gui, Sfx, Music;
        AudioManager::Snapshots Snapshots;
    };
    static Mixer DefaultMixer();

    // Adds the AudioManager to object with everything it needs: the tables, the
    // mixer, and a child "Music" holding the music source and its MusicHandler.
    static AudioManager* AddTo(engine::SceneObject& object);
};

} // namespace wildmend
