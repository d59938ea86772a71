/*
 * Checks the default sound and music tables against the audio identifiers, then runs a manager
 * built by the same setup code for a second. The table test finds entries with a local scan and
 * compares each clip's name with its identifier's name. The boot test selects the silent backend
 * before an engine exists and switches back once the engine's block has closed. The last test
 * covers conversion between identifiers and names.
 */
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "engine/core/Log.h"

using namespace wildmend;
using namespace wildmend::test;

namespace {

// Returns a pointer into the caller's vector, so it is valid only while that vector lives and is
// not resized. The first entry with the id wins, and an absent id gives null.
const AudioManager::AudioClipEntry* Find(const std::vector<AudioManager::AudioClipEntry>& list, AudioIdentifier id) {
    for (auto& entry : list)
        if (entry.audioID == id) return &entry;
    return nullptr;
}

TEST(AudioSetup, DefaultTablesCoverEveryIdentifierWithTheGamesClips) {
    auto sounds = AudioSetup::DefaultSoundList();
    for (AudioIdentifier id : {AudioIdentifier::ButtonTap01, AudioIdentifier::ButtonTap02, AudioIdentifier::ButtonTap03,
                               AudioIdentifier::ButtonTap04, AudioIdentifier::ButtonTap05, AudioIdentifier::PopupOpen,
                               AudioIdentifier::PopupClose, AudioIdentifier::Swipe, AudioIdentifier::Coins,
                               AudioIdentifier::SpeechBubble, AudioIdentifier::Cat, AudioIdentifier::Dog,
                               AudioIdentifier::Racoon}) {
        auto* entry = Find(sounds, id);
        // Fatal, because the lines below dereference the entry and then its clip.
        ASSERT_NE(entry, nullptr) << AudioIdentifierName(id);
        ASSERT_NE(entry->clipInfo.audioClip, nullptr) << AudioIdentifierName(id);
        EXPECT_EQ(entry->clipInfo.audioClip->Name(), AudioIdentifierName(id));
        EXPECT_GT(entry->clipInfo.volume, 0.0f);
        EXPECT_LE(entry->clipInfo.volume, 1.0f);
    }
    // These lookups are dereferenced without a check because the loop above has already asserted
    // that both ids are present.
    EXPECT_EQ(Find(sounds, AudioIdentifier::ButtonTap01)->clipInfo.clipVariants.size(), 2u);
    EXPECT_EQ(Find(sounds, AudioIdentifier::Coins)->clipInfo.clipVariants.size(), 1u);
    EXPECT_LT(Find(sounds, AudioIdentifier::ButtonTap05)->clipInfo.volume,
              Find(sounds, AudioIdentifier::Coins)->clipInfo.volume)
        << "the recovery tick every second sits under the reward";

    auto musicClips = AudioSetup::DefaultMusicClips();
    ASSERT_EQ(musicClips.size(), 4u);
    for (auto& music : musicClips) {
        // A default music entry carries a clip name but no clip, so the name is loaded here to
        // show that it resolves.
        EXPECT_EQ(music.ClipData.Clip, nullptr) << "loaded when first played";
        ASSERT_NE(engine::AudioClip::Load(music.ClipData.ClipName), nullptr) << AudioIdentifierName(music.Id);
        EXPECT_FLOAT_EQ(music.ClipData.Volume, 0.5f);
    }
}

TEST(AudioSetup, BootsCleanAndPlaysThroughTheRealTables) {
    engine::AudioSystem::UseSilentBackend(true);
    {
        engine::Engine engine;
        engine::LogCapture log;
        AudioManager* manager = nullptr;
        {
            engine::ConstructionScope scope;
            manager = AudioSetup::AddTo(*engine.CreateObject("AudioManager"));
        }
        engine.StepFrames(1);
        // gtest evaluates the streamed text only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
        manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
        manager->PlaySound(AudioIdentifier::Coins, AudioManager::MixerGroup::Gui);
        engine.StepSeconds(1.0);
        ASSERT_NE(manager->GetMusicHandler(), nullptr);
        EXPECT_TRUE(manager->GetMusicHandler()->SourceMusic()->IsPlaying());
        EXPECT_EQ(manager->ActiveSounds().size(), 1u);
        EXPECT_TRUE(manager->IsSoundEnabled());
        EXPECT_TRUE(manager->IsMusicEnabled());
    }
    engine::AudioSystem::UseSilentBackend(false);
}

TEST(AudioIdentifierNames, RoundTripAndFallBackToTheNumber) {
    EXPECT_EQ(AudioIdentifierName(AudioIdentifier::Racoon), "Racoon");
    EXPECT_EQ(AudioIdentifierFromName("SpeechBubble"), AudioIdentifier::SpeechBubble);
    EXPECT_EQ(static_cast<int>(AudioIdentifier::SpeechBubble), 50);
    // 7 has no name, so its decimal digits come back. In the other direction an unknown name gives
    // an empty optional, as the double-c spelling below shows.
    EXPECT_EQ(AudioIdentifierName(static_cast<AudioIdentifier>(7)), "7");
    EXPECT_FALSE(AudioIdentifierFromName("Raccoon").has_value());
}

} // namespace
