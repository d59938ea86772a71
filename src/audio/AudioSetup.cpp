/*
 * Builds the sound tables and the mixer in code and wires them into a scene object. Two tables of
 * levels drive everything: each identifier's name is also the name of its clip, so adding a sound
 * takes an identifier, a row and a matching file. Effects are loaded while their list is built,
 * whereas music tracks are only named. AddTo ties it together and hands one and the same mixer to
 * the music side and to the AudioManager.
 */
#include "audio/AudioSetup.h"

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace wildmend {
namespace {

bool ClipExists(const std::string& name) {
    return engine::Assets::Exists("sounds/" + name + ".wav");
}

// Counts up from 2 and stops at the first number without a file, so variants must be numbered
// without gaps: with _2 and _4 present but no _3, only _2 is found. A file that exists but fails
// to load is left out, and the count goes on.
std::vector<std::shared_ptr<engine::AudioClip>> VariantsOf(const std::string& name) {
    std::vector<std::shared_ptr<engine::AudioClip>> variants;
    for (int n = 2; ClipExists(name + "_" + std::to_string(n)); ++n)
        if (auto clip = engine::AudioClip::Load(name + "_" + std::to_string(n))) variants.push_back(clip);
    return variants;
}

} // namespace

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid.
const std::vector<AudioSetup::SoundLevel>& AudioSetup::SoundLevels() {
    // The clips differ by a few dB (the cat is the loudest, the tick the
    // softest); these bring them level, then set the rewarding ones on top.
    static const std::vector<SoundLevel> levels{
        {AudioIdentifier::ButtonTap01, 0.55f, 0}, {AudioIdentifier::ButtonTap02, 0.6f, 0},
        {AudioIdentifier::ButtonTap03, 0.5f, 0},  {AudioIdentifier::ButtonTap04, 0.6f, 0},
        {AudioIdentifier::ButtonTap05, 0.3f, 0},  {AudioIdentifier::PopupOpen, 0.6f, 0},
        {AudioIdentifier::PopupClose, 0.55f, 0},  {AudioIdentifier::Swipe, 0.6f, 0},
        {AudioIdentifier::Coins, 0.75f, 0},       {AudioIdentifier::SpeechBubble, 0.5f, 0},
        {AudioIdentifier::Cat, 0.5f, 0},          {AudioIdentifier::Dog, 0.65f, 0},
        {AudioIdentifier::Racoon, 0.6f, 0},
    };
    return levels;
}

const std::vector<AudioSetup::SoundLevel>& AudioSetup::MusicLevels() {
    static const std::vector<SoundLevel> levels{
        {AudioIdentifier::TitleScreenMusic, 0.5f, 0},
        {AudioIdentifier::GameMusic, 0.5f, 0},
        {AudioIdentifier::WinLoop, 0.5f, 0},
        {AudioIdentifier::LoseLoop, 0.5f, 0},
    };
    return levels;
}

// Makes one entry per row, in table order. An entry is added even when its main clip is missing,
// with its volume and any variants still filled in.
std::vector<AudioManager::AudioClipEntry> AudioSetup::DefaultSoundList() {
    std::vector<AudioManager::AudioClipEntry> list;
    for (const auto& level : SoundLevels()) {
        std::string name = AudioIdentifierName(level.Id);
        AudioManager::AudioClipEntry entry;
        entry.audioID = level.Id;
        // A missing clip warns here and is reported again by the manager's Init.
        entry.clipInfo.audioClip = engine::AudioClip::Load(name);
        entry.clipInfo.clipVariants = VariantsOf(name);
        entry.clipInfo.volume = level.Volume;
        entry.clipInfo.startTime = level.StartTime;
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<MusicHandler::MusicClip> AudioSetup::DefaultMusicClips() {
    std::vector<MusicHandler::MusicClip> clips;
    for (const auto& level : MusicLevels()) {
        MusicHandler::MusicClip music;
        music.Id = level.Id;
        // Only the name is set and Clip stays null, which leaves the loading to MusicHandler.
        music.ClipData.ClipName = AudioIdentifierName(level.Id);
        music.ClipData.Volume = level.Volume;
        clips.push_back(std::move(music));
    }
    return clips;
}

// Creates new groups and snapshots at each call. A snapshot refers to the groups of its own Mixer,
// so groups and snapshots from different calls do not belong together.
AudioSetup::Mixer AudioSetup::DefaultMixer() {
    Mixer mixer;
    mixer.Gui = engine::AudioMixerGroup::Create("Gui");
    mixer.Sfx = engine::AudioMixerGroup::Create("Sfx");
    mixer.Music = engine::AudioMixerGroup::Create("Music");
    // Captures mixer by reference and reads its groups, so they have to be created before the
    // first snapshot. The three numbers are the volumes of Gui, Sfx and Music, from 0 for silent
    // to 1 for full.
    auto snapshot = [&](const char* name, float gui, float sfx, float music) {
        auto s = engine::AudioMixerSnapshot::Create(name);
        s->SetVolume(mixer.Gui, gui).SetVolume(mixer.Sfx, sfx).SetVolume(mixer.Music, music);
        return s;
    };
    mixer.Snapshots.Default = snapshot("Default", 1, 1, 1);
    mixer.Snapshots.NoAudio = snapshot("NoAudio", 0, 0, 0);
    // Switching effects off silences the interface sounds too, as Gui and Sfx go to 0 together.
    mixer.Snapshots.MusicNoSfx = snapshot("MusicNoSfx", 0, 0, 1);
    mixer.Snapshots.SfxNoMusic = snapshot("SfxNoMusic", 1, 1, 0);
    // A pause keeps interface sounds at full volume and lowers the other two groups to 0.4; a
    // popup lowers only the music, to 0.6.
    mixer.Snapshots.Paused = snapshot("Paused", 1, 0.4f, 0.4f);
    mixer.Snapshots.Popup = snapshot("Popup", 1, 1, 0.6f);
    return mixer;
}

AudioManager* AudioSetup::AddTo(engine::SceneObject& object) {
    // Made once and used for both the music source and the manager. With a second mixer the
    // snapshots would set volumes on groups that the music does not play through.
    Mixer mixer = DefaultMixer();

    engine::SceneObject* musicObject = object.CreateChild("Music");
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    // Playback is left to MusicHandler, which picks the track and its volume; the source must not
    // start by itself.
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetPriority(0); // music keeps its voice when the device runs short
    source->SetOutputGroup(mixer.Music);
    auto* music = musicObject->AddComponent<MusicHandler>();
    music->SetSourceMusic(source);
    music->SetMusicMixerGroup(mixer.Music);
    music->SetMusicClips(DefaultMusicClips());

    auto* manager = object.AddComponent<AudioManager>();
    manager->SetMixerGroups(mixer.Gui, mixer.Sfx);
    manager->SetSnapshots(mixer.Snapshots);
    // The music handler is built first so that the manager can be given a finished one here.
    manager->SetMusicHandler(music);
    manager->SetSoundList(DefaultSoundList());
    return manager;
}

} // namespace wildmend
