/*
 * Follows the music handler through fades, delays, pauses and bad requests by stepping frames and
 * reading the single audio source it drives. Requests go through the manager's PlayMusic or
 * straight to the handler's Play, which also takes a callback. The timings rest on fades of 0.75 s
 * in each direction and on a target volume of 0.5 for the scene's two tracks. The current id
 * changes when a switch really happens, not when it is requested, and several tests depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "engine/core/Log.h"

using namespace wildmend;
using namespace wildmend::test;

namespace {

class MusicHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sound list is empty because only music is tested. Build must come first, since the
        // scene's pointers copied below are null before it.
        scene.Build({});
        music = scene.music;
        source = scene.musicSource;
    }
    AudioTestScene scene;
    MusicHandler* music = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(MusicHandlerTest, FirstMusicFadesInFromSilenceWithoutAFadeOut) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::TitleScreenMusic) << "nothing to fade out: switched at once";
    EXPECT_EQ(source->Clip(), scene.titleClip);
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_EQ(source->OutputGroup(), scene.mixer.Music);
    EXPECT_TRUE(source->Loop());
    // Half of the 0.75 s fade, so a linear rise from 0 to 0.5 stands at 0.25.
    scene.Seconds(0.375);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Volume(), 0.25f, 1e-3) << "linear";
    scene.Seconds(0.375);
    // Compared exactly, unlike the midpoint: the fade has to land on its target and not merely
    // near it.
    EXPECT_EQ(source->Volume(), 0.5f);
}

TEST_F(MusicHandlerTest, CrossFadeOutThenDelayThenFadeIn) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    // Outlasts the 0.75 s fade-in, so the switch below starts from the full 0.5.
    scene.Seconds(1.0);
    // Counted from this request, the fade-out ends at 0.75 s, the delay at 1.75 s and the fade-in
    // at 2.5 s. The steps below sample each of these phases.
    scene.manager->PlayMusic(AudioIdentifier::GameMusic, true, 1.0f);
    scene.Seconds(0.375);
    EXPECT_NEAR(source->Volume(), 0.25f, 1e-3);
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::TitleScreenMusic) << "changes when the fade-out ends";
    scene.Seconds(0.375);
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::GameMusic);
    EXPECT_EQ(source->Clip(), scene.gameClip);
    EXPECT_FALSE(source->IsPlaying()) << "silent through the requested delay";
    // The one second delay is split into 0.99 and 0.01 to check the source just before it ends and
    // right at its end.
    scene.Seconds(0.99);
    EXPECT_FALSE(source->IsPlaying());
    scene.Seconds(0.01);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f) << "the new music starts from its beginning";
    scene.Seconds(0.375);
    EXPECT_NEAR(source->Volume(), 0.25f, 1e-3);
    scene.Seconds(0.375);
    EXPECT_EQ(source->Volume(), 0.5f);
}

TEST_F(MusicHandlerTest, AskingForTheNewMusicDuringTheFadeOutCrossFadesAgain) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    scene.manager->PlayMusic(AudioIdentifier::GameMusic, true, 0.0f);
    scene.Seconds(0.3);
    // The title music is still the current id at this point, so this request is not treated as the
    // same music and starts a fade-out of its own. The first one ends at 0.75 s (0.3 + 0.45), the
    // second at 1.05 s.
    scene.manager->PlayMusic(AudioIdentifier::GameMusic, true, 0.0f);
    scene.Seconds(0.45); // the first fade-out ends and the new music starts fading in
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::GameMusic);
    scene.Seconds(0.3); // the second fade-out ends: a fresh switch
    // Without a second switch the game music would have been playing for about 0.3 s here, well
    // past the 0.1 s limit.
    EXPECT_FALSE(source->IsPlaying() && source->Time() > 0.1f) << "the second switch restarted it";
    scene.Seconds(1.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Volume(), 0.5f);
}

TEST_F(MusicHandlerTest, SameMusicOrInvalidOnlyCallsTheCallback) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    float time = source->Time();
    std::vector<AudioIdentifier> called;
    auto record = [&](AudioIdentifier id) { called.push_back(id); };
    music->Play(AudioIdentifier::TitleScreenMusic, true, 0, true, record);
    music->Play(AudioIdentifier::InvalidAudioId, true, 0, true, record);
    // Checked before any frame is stepped, so both callbacks must have run inside Play, in call
    // order, each with the id that was requested.
    EXPECT_EQ(called,
              (std::vector<AudioIdentifier>{AudioIdentifier::TitleScreenMusic, AudioIdentifier::InvalidAudioId}));
    scene.Seconds(0.5);
    EXPECT_NEAR(source->Time(), time + 0.5f, 1e-3) << "kept playing untouched";
    EXPECT_EQ(source->Volume(), 0.5f);
}

TEST_F(MusicHandlerTest, UnknownMusicIsAnErrorAndChangesNothing) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    engine::LogCapture log;
    bool called = false;
    music->Play(AudioIdentifier::WinLoop, true, 0, true, [&](AudioIdentifier) { called = true; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not find music for requested audioId: WinLoop"));
    EXPECT_FALSE(called);
    // The title music became current as soon as it was requested, since nothing was playing, so
    // this shows that the failed request left it in place.
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::TitleScreenMusic);
}

TEST_F(MusicHandlerTest, WithoutFadeSwitchesAndPlaysAtOnceAtTheVolumeItHas) {
    // The second track gets 0.8 so that the volume check at the end can tell a kept 0.5 from the
    // new track's own volume.
    scene.music->SetMusicClips({{AudioIdentifier::TitleScreenMusic, {scene.titleClip, 0.5f}},
                                {AudioIdentifier::GameMusic, {scene.gameClip, 0.8f}}});
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    // The arguments after the id are fade, delay and loop; the 2 s delay has no effect without a
    // fade.
    scene.manager->PlayMusic(AudioIdentifier::GameMusic, false, 2.0f, false);
    EXPECT_EQ(music->CurrentClipId(), AudioIdentifier::GameMusic);
    EXPECT_EQ(source->Clip(), scene.gameClip);
    EXPECT_TRUE(source->IsPlaying()) << "the delay is not used";
    EXPECT_FALSE(source->Loop());
    EXPECT_EQ(source->Volume(), 0.5f) << "only a fade moves the volume";
}

TEST_F(MusicHandlerTest, PauseSwitchHoldsAndResumesTheMusic) {
    music->SetPaused(true);
    // A pause request with no music is dropped and not remembered, so the music started next is
    // not held.
    EXPECT_FALSE(music->IsPaused()) << "nothing playing, nothing to pause";
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    music->SetPaused(true);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(music->IsOn());
    float time = source->Time();
    scene.Seconds(1.0);
    EXPECT_FLOAT_EQ(source->Time(), time);
    music->SetPaused(false);
    EXPECT_TRUE(music->IsOn());
    scene.Seconds(0.5);
    EXPECT_NEAR(source->Time(), time + 0.5f, 1e-3) << "from where it paused";
}

TEST_F(MusicHandlerTest, MusicStartedWhilePausedPlaysAndUnpausingClearsTheFlag) {
    scene.manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    music->SetPaused(true);
    scene.manager->PlayMusic(AudioIdentifier::GameMusic, true, 0.0f);
    // Covers a 0.75 s fade-out and a 0.75 s fade-in with half a second to spare.
    scene.Seconds(2.0);
    EXPECT_TRUE(source->IsPlaying()) << "a new music plays even while paused";
    music->SetPaused(false);
    EXPECT_FALSE(music->IsPaused());
    EXPECT_TRUE(scene.manager->IsMusicEnabled());
}

TEST(MusicHandlerTable, FirstEntryPerIdentifierWins) {
    AudioTestScene scene;
    scene.Build({});
    auto first = Clip("first", 5.0), second = Clip("second", 5.0);
    // Replaces the table that Build installed. The two entries differ in both clip and volume, so
    // the checks show that the whole first entry is used and not a mix of the two.
    scene.music->SetMusicClips({{AudioIdentifier::WinLoop, {first, 0.3f}}, {AudioIdentifier::WinLoop, {second, 0.9f}}});
    scene.music->Play(AudioIdentifier::WinLoop, true);
    EXPECT_EQ(scene.musicSource->Clip(), first);
    scene.Seconds(1.0);
    EXPECT_FLOAT_EQ(scene.musicSource->Volume(), 0.3f);
}

} // namespace
