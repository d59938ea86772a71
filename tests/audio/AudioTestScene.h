/*
 * Builds a small audio scene that tests drive by stepping time themselves. The constructor selects
 * the silent backend, creates the engine and fixes the random seed; Build then wires mixer, music
 * handler and manager together and runs one frame. Tests that need no manager can skip Build and
 * use the engine alone, but the manager, music and source pointers stay null until it runs, and
 * the counting helpers need the manager.
 */
#pragma once
// A boot-scene stand-in for the sound managers: the default mixer, a music
// handler with two synthetic tracks and an AudioManager with a given table,
// on the silent backend, with frames stepped by hand.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioSetup.h"
#include "audio/MusicHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace wildmend::test {

constexpr double FRAME = 1.0 / 60.0;

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
    // Makes one zero sample per millisecond: 20.0 seconds gives 20,000 samples at a rate of 1000.
    // The rate and the multiplier must stay equal or the clip's length no longer matches the
    // seconds asked for.
    return engine::AudioClip::Create(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000)));
}

inline AudioManager::AudioClipEntry Entry(AudioIdentifier id, std::shared_ptr<engine::AudioClip> clip,
                                          float volume = 0.5f,
                                          std::vector<std::shared_ptr<engine::AudioClip>> variants = {}) {
    AudioManager::AudioClipEntry entry;
    entry.audioID = id;
    entry.clipInfo.audioClip = std::move(clip);
    entry.clipInfo.clipVariants = std::move(variants);
    entry.clipInfo.volume = volume;
    return entry;
}

class AudioTestScene {
public:
    AudioTestScene() {
        engine::AudioSystem::UseSilentBackend(true);
        engine = std::make_unique<engine::Engine>();
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::InitState(1234);
    }
    ~AudioTestScene() {
        // Destroyed by hand so that the engine goes while the silent backend is still selected.
        // Left to the member's own destructor, it would go after the switch below.
        engine.reset();
        engine::AudioSystem::UseSilentBackend(false);
    }

    // Builds the managers and runs their first frame (Init).
    AudioManager* Build(std::vector<AudioManager::AudioClipEntry> sounds) {
        {
            engine::ConstructionScope scope;
            mixer = AudioSetup::DefaultMixer();
            engine::SceneObject* root = engine->CreateObject("AudioManager");
            engine::SceneObject* musicObject = root->CreateChild("Music");
            musicSource = musicObject->AddComponent<engine::AudioSource>();
            // Keeps the source quiet until a test asks for music.
            musicSource->SetPlayOnAwake(false);
            music = musicObject->AddComponent<MusicHandler>();
            music->SetSourceMusic(musicSource);
            music->SetMusicMixerGroup(mixer.Music);
            // Both tracks have volume 0.5, which is why the fade tests expect 0.25 at the halfway
            // point.
            music->SetMusicClips({{AudioIdentifier::TitleScreenMusic, {titleClip, 0.5f}},
                                  {AudioIdentifier::GameMusic, {gameClip, 0.5f}}});
            manager = root->AddComponent<AudioManager>();
            manager->SetMixerGroups(mixer.Gui, mixer.Sfx);
            manager->SetSnapshots(mixer.Snapshots);
            manager->SetMusicHandler(music);
            manager->SetSoundList(std::move(sounds));
        }
        // Runs after the construction scope has closed, with all the wiring in place.
        Frames(1);
        return manager;
    }

    void Frames(int n) { engine->StepFrames(n, FRAME); }
    void Seconds(double s) { engine->StepSeconds(s, FRAME); }

    // Pooled sources playing (or waiting out their delay) now.
    int Playing() const {
        int count = 0;
        for (auto& info : manager->ActiveSounds())
            if (info.audioSource && info.audioSource->IsPlaying()) ++count;
        return count;
    }
    int PlayingClip(const std::shared_ptr<engine::AudioClip>& clip) const {
        int count = 0;
        // Clips are compared by pointer, so two clips with the same name count as different.
        for (auto& info : manager->ActiveSounds())
            if (info.audioSource && info.audioSource->IsPlaying() && info.audioSource->Clip() == clip) ++count;
        return count;
    }

    std::unique_ptr<engine::Engine> engine;
    AudioSetup::Mixer mixer;
    // Set by Build and borrowed from the engine's scene; these pointers must not be used after the
    // engine is reset.
    AudioManager* manager = nullptr;
    MusicHandler* music = nullptr;
    engine::AudioSource* musicSource = nullptr;
    // Longer than the few seconds the music tests step, so a track does not reach its end during
    // them.
    std::shared_ptr<engine::AudioClip> titleClip = Clip("Title", 20.0);
    std::shared_ptr<engine::AudioClip> gameClip = Clip("Game", 20.0);
};

} // namespace wildmend::test
