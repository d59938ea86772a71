/*
 * Plays sounds and music through an audio manager in a small test scene and reads the results from
 * its pool of sources, the mixer groups and the music source. A request is matched against the
 * table given to Build, checked for a duplicate in the same frame, and given an idle or new
 * source. Delays, fades and state changes run on scene time, which moves only when a test steps
 * frames or seconds, so calls without a step between them fall in one frame. The table must be
 * built before the manager is used.
 */
#include <gtest/gtest.h>

#include <map>

#include "AudioTestScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "foundation/Constant.h"

using namespace wildmend;
using namespace wildmend::test;
using engine::AudioClip;
using engine::AudioSource;
using MixerGroup = AudioManager::MixerGroup;
using AudioState = AudioManager::AudioState;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Later expectations rest on these figures: 0.8 for the speech bubble in the fade tests,
        // and 0.5 for the popup, which names no volume here and so takes the default of Entry.
        // Only ButtonTap01 has variants.
        scene.Build({
            Entry(AudioIdentifier::ButtonTap01, tap, 0.5f, {tap2, tap3}),
            Entry(AudioIdentifier::ButtonTap02, tap02),
            Entry(AudioIdentifier::PopupOpen, popup),
            Entry(AudioIdentifier::SpeechBubble, speech, 0.8f),
        });
        manager = scene.manager;
    }
    void Play(AudioIdentifier id, float delay = 0) { manager->PlaySound(id, MixerGroup::Gui, delay); }

    // The lengths matter to the steps in the tests: a tap is over after 0.1 s, the popup after 0.4
    // s and the speech after 1 s. The clips exist before SetUp puts them in the table.
    std::shared_ptr<AudioClip> tap = Clip("Tap", 0.1), tap2 = Clip("Tap2", 0.1), tap3 = Clip("Tap3", 0.1);
    std::shared_ptr<AudioClip> tap02 = Clip("Tap02", 0.1), popup = Clip("Popup", 0.4);
    std::shared_ptr<AudioClip> speech = Clip("Speech", 1.0);
    AudioTestScene scene;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, SameIdentifierTwiceInOneFramePlaysOnceEvenWithVariants) {
    // Each round shuffles anew; the second tap must be dropped whichever variant the first drew.
    for (int round = 0; round < 20; ++round) {
        Play(AudioIdentifier::ButtonTap01);
        Play(AudioIdentifier::ButtonTap01);
        // Duplicates have to be told by identifier. A comparison of clips would let the second tap
        // through whenever the two draws differed.
        ASSERT_EQ(scene.Playing(), 1) << "round " << round;
        scene.Seconds(0.2); // past the end of the clip
    }
}

TEST_F(AudioManagerTest, DifferentIdentifiersInOneFrameBothPlay) {
    Play(AudioIdentifier::ButtonTap02);
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.PlayingClip(tap02), 1);
    EXPECT_EQ(scene.PlayingClip(popup), 1);
}

TEST_F(AudioManagerTest, SameIdentifierWithDelaysZeroAndPointThreeBothPlay) {
    Play(AudioIdentifier::SpeechBubble, 0.0f);
    Play(AudioIdentifier::SpeechBubble, 0.3f);
    // A sound waiting for its delay already counts as playing; only IsSounding tells whether it
    // can be heard yet.
    EXPECT_EQ(scene.PlayingClip(speech), 2);
    // At 0.3 s the first clip still has 0.7 s to run and the second one begins, so both must sound
    // together.
    scene.Seconds(0.3);
    int sounding = 0;
    for (auto& info : manager->ActiveSounds()) sounding += info.audioSource->IsSounding();
    EXPECT_EQ(sounding, 2);
}

TEST_F(AudioManagerTest, SameFrameDuplicatesCompareTheStoredDelayWithTheRequestedOne) {
    // The stored delay is clamped at 0; the requested one is compared as given.
    struct Case {
        float first, second;
        int playing;
    };
    // With {-1, -1} the first is stored as 0 and the second is compared as -1, so they differ and
    // both play. With {-1, 0} the stored 0 equals the requested 0 and the second is dropped.
    const Case cases[] = {{0, 0, 1}, {0.3f, 0.3f, 1}, {0, 0.3f, 2}, {-1, -1, 2}, {-1, 0, 1}};
    for (const auto& c : cases) {
        Play(AudioIdentifier::SpeechBubble, c.first);
        Play(AudioIdentifier::SpeechBubble, c.second);
        EXPECT_EQ(scene.PlayingClip(speech), c.playing) << c.first << ", " << c.second;
        scene.Seconds(1.5); // past the end of the clip and its delay
        ASSERT_EQ(scene.Playing(), 0);
    }
}

TEST_F(AudioManagerTest, SameIdentifierOnTheNextFramePlaysAgain) {
    Play(AudioIdentifier::PopupOpen);
    // One frame is enough to end the duplicate check, and far too short for the 0.4 s popup to
    // finish, so both copies are counted.
    scene.Frames(1);
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.PlayingClip(popup), 2);
}

// Calls PlaySound from its Update on one chosen frame.
struct Tapper : engine::Component {
    // No frame has this number, so the component does nothing until a test sets it.
    int64_t OnFrame = -1;
    void Update() override {
        if (engine::Time::FrameCount() == OnFrame)
            AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap02, MixerGroup::Gui);
    }
};

// Resumes after the updates of the frame, which puts its sound as late in that frame as a routine
// can.
engine::Routine TapAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    AudioManager::Instance()->PlaySound(AudioIdentifier::ButtonTap02, MixerGroup::Gui);
}

TEST(AudioManagerFrames, OneFrameIsOneFrameWhateverTheComponentOrder) {
    AudioTestScene scene;
    // One caller updates before the manager, one after it.
    auto* early = scene.engine->CreateObject("early")->AddComponent<Tapper>();
    auto tap = Clip("Tap02", 0.5);
    scene.Build({Entry(AudioIdentifier::ButtonTap02, tap)});
    auto* late = scene.engine->CreateObject("late")->AddComponent<Tapper>();
    // Both components are set to the same coming frame, one updating before the manager and one
    // after it. A count stepped in the manager's own Update would change between them and let both
    // taps play.
    int64_t next = engine::Time::FrameCount() + 1;
    early->OnFrame = late->OnFrame = next;
    scene.Frames(1);
    EXPECT_EQ(scene.PlayingClip(tap), 1) << "both taps fell in one frame";

    // A tap at the end of one frame and one early in the next are two frames.
    scene.Seconds(1.0);
    late->StartRoutine(TapAtEndOfFrame());
    // With the count now at n, the routine taps at the end of frame n+1 and this component during
    // n+2, before the manager updates. A count stepped in the manager's Update would still have
    // its old value then, and the second tap would be lost.
    early->OnFrame = engine::Time::FrameCount() + 2;
    scene.Frames(2);
    EXPECT_EQ(scene.PlayingClip(tap), 2);
}

TEST_F(AudioManagerTest, VariantShuffleIsUniformOverFourClips) {
    AudioManager::AudioClipInfo info;
    auto a = Clip("a", 0.1), b = Clip("b", 0.1), c = Clip("c", 0.1), d = Clip("d", 0.1);
    info.audioClip = a;
    info.clipVariants = {b, c, d};
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance on
    // some runs.
    engine::Random::InitState(42);
    std::map<AudioClip*, int> counts;
    constexpr int DRAWS = 8000;
    for (int i = 0; i < DRAWS; ++i) {
        // The same info is shuffled again and again, so each draw must keep all four clips in it.
        // If one were overwritten, it would stop turning up and the counts would become uneven.
        info.Shuffle();
        ++counts[info.audioClip.get()];
    }
    ASSERT_EQ(counts.size(), 4u);
    // The expected count is 2000 for each clip and the tolerance 160, so 1840 to 2160 passes.
    for (auto& [clip, count] : counts) EXPECT_NEAR(count, DRAWS / 4, DRAWS / 4 * 0.08) << clip->Name();
    AudioManager::AudioClipInfo single;
    single.audioClip = a;
    single.Shuffle();
    EXPECT_EQ(single.audioClip, a) << "no variants, no change";
}

TEST_F(AudioManagerTest, PoolStopsAtNinetySixSourcesAndReusesIdleOnes) {
    engine::LogCapture log;
    // Distinct delays keep these from counting as duplicates.
    for (int i = 0; i < 120; ++i) manager->PlaySound(AudioIdentifier::SpeechBubble, MixerGroup::Gui, i * 0.001f, true);
    // 120 sounds were asked for, with delays from 0 to 0.119 s. The first 96 fill the pool and the
    // other 24 are dropped.
    EXPECT_EQ(manager->ActiveSounds().size(), static_cast<size_t>(Constant::MAX_AUDIO_SOURCES));
    EXPECT_EQ(scene.Playing(), Constant::MAX_AUDIO_SOURCES);
    scene.Frames(1);
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.PlayingClip(popup), 0) << "full pool, nothing idle: dropped";
    EXPECT_TRUE(log.Lines().empty()) << "silently";

    // This becomes the only idle source, so the new sound has to turn up at this very index and
    // the pool must not grow.
    manager->ActiveSounds()[7].audioSource->Stop();
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(manager->ActiveSounds()[7].audioSource->Clip(), popup) << "the idle source is reused";
    EXPECT_EQ(manager->ActiveSounds().size(), static_cast<size_t>(Constant::MAX_AUDIO_SOURCES));
}

TEST(AudioManagerPlay, StartsAtStartTimePlusOffsetOnTheRightGroup) {
    AudioTestScene other;
    auto clip = Clip("Long", 2.0);
    auto entry = Entry(AudioIdentifier::Swipe, clip, 0.4f);
    // Set before Build, because the entry is copied into the list passed there.
    entry.clipInfo.startTime = 0.5f;
    other.Build({entry});
    // Starts at 0.5 + 0.25 = 0.75 s into the clip. The second request would start at 0.5 - 3.0 =
    // -2.5 s and is held at 0; its delay of 0.1 s keeps it from being dropped as a duplicate of
    // this one.
    other.manager->PlaySound(AudioIdentifier::Swipe, MixerGroup::Gui, 0, false, 0, 0.25f);
    other.manager->PlaySound(AudioIdentifier::Swipe, MixerGroup::Null, 0.1f, false, 0, -3.0f);
    auto& pool = other.manager->ActiveSounds();
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_FLOAT_EQ(pool[0].audioSource->Time(), 0.75f);
    EXPECT_FLOAT_EQ(pool[0].audioSource->Volume(), 0.4f);
    EXPECT_EQ(pool[0].audioSource->OutputGroup(), other.mixer.Gui);
    EXPECT_FLOAT_EQ(pool[1].audioSource->Time(), 0.0f) << "never before the clip's start";
    EXPECT_EQ(pool[1].audioSource->OutputGroup(), other.mixer.Sfx) << "anything but Gui goes to effects";
    EXPECT_FLOAT_EQ(pool[1].delay, 0.1f);
    // No frame has been stepped since the request, so the stored index still equals the counter.
    EXPECT_EQ(pool[1].updateIndex, other.manager->UpdateCounter());
}

TEST_F(AudioManagerTest, DurationFadesOutAndStopsAfterDelayPlusDuration) {
    // The arguments after the group are a delay of 0.2 s, looping, and a duration of 1.0 s.
    // Looping keeps the 1 s clip from ending by itself, so only the fade can stop it.
    manager->PlaySound(AudioIdentifier::SpeechBubble, MixerGroup::Gui, 0.2f, true, 1.0f);
    AudioSource* source = manager->ActiveSounds()[0].audioSource.Get();
    scene.Seconds(1.2);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f) << "full until delay + duration";
    scene.Seconds(0.25);
    // Ease-in cubic halfway through the 0.5 s fade: 1 - 0.5^3 of the volume is left.
    EXPECT_NEAR(source->Volume(), 0.8f * 0.875f, 0.01f);
    EXPECT_TRUE(source->IsPlaying());
    // Completes the 0.5 s fade, at 0.2 + 1.0 + 0.5 = 1.7 s after the request.
    scene.Seconds(0.25);
    EXPECT_EQ(source->Volume(), 0.0f) << "the fade lands exactly on 0";
    scene.Frames(2); // the fade routines notice the finished tween on the next frames
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioManagerTest, FadeInStartsAtItsVolumeAfterTheDelayAndEndsExactly) {
    // A delay of 0.5 s, looping, no duration and no offset, then a fade-in of 1.0 s that starts
    // from volume 0.1.
    manager->PlaySound(AudioIdentifier::SpeechBubble, MixerGroup::Gui, 0.5f, true, 0, 0, 1.0f, 0.1f);
    AudioSource* source = manager->ActiveSounds()[0].audioSource.Get();
    EXPECT_FLOAT_EQ(source->Volume(), 0.1f);
    // The volume must hold at 0.1 for the whole delay; the fade begins only now and ends at 1.5 s.
    scene.Seconds(0.5);
    EXPECT_FLOAT_EQ(source->Volume(), 0.1f);
    scene.Seconds(0.5);
    // Halfway through, the ease-in cubic has covered 0.5^3 = 0.125 of the way from 0.1 to 0.8,
    // which gives about 0.19.
    EXPECT_NEAR(source->Volume(), 0.1f + 0.7f * 0.125f, 0.01f);
    scene.Seconds(0.5);
    EXPECT_EQ(source->Volume(), 0.8f);
}

TEST_F(AudioManagerTest, AStaleFadeLeavesTheNextSoundOnItsSourceAlone) {
    // A 1 s clip asked to fade after 3 s ends on its own; its source then serves another sound.
    manager->PlaySound(AudioIdentifier::SpeechBubble, MixerGroup::Gui, 0, false, 3.0f);
    scene.Seconds(1.5);
    // The speech ended at 1 s, so its source is idle and is taken again. The popup loops, so if it
    // falls silent later something else must have stopped it.
    manager->PlaySound(AudioIdentifier::PopupOpen, MixerGroup::Gui, 0, true);
    AudioSource* source = manager->ActiveSounds()[0].audioSource.Get();
    ASSERT_EQ(source->Clip(), popup);
    // Reaches 4.5 s, well past the 3.5 s at which the old request's fade would have ended. Had it
    // touched this source, the volume would be 0 and the sound stopped.
    scene.Seconds(3.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
}

TEST_F(AudioManagerTest, EffectsOffInMusicOnSfxOffWhileMusicPlays) {
    manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    manager->SetAudioState(AudioState::MusicOnSfxOff);
    // Checked with no time stepped: this state turns effects off at once, while the mixer volumes
    // are read only after a second for their transition.
    EXPECT_FALSE(manager->IsSoundEnabled());
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.Playing(), 0);
    scene.Seconds(1.0);
    EXPECT_TRUE(scene.musicSource->IsPlaying());
    EXPECT_TRUE(manager->IsMusicEnabled());
    EXPECT_EQ(scene.mixer.Gui->Volume(), 0.0f);
    EXPECT_EQ(scene.mixer.Music->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, NoAudioSilencesEffectsAndPausesMusicAfterItsTransition) {
    manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    manager->SetAudioState(AudioState::NoAudio);
    scene.Seconds(0.5);
    EXPECT_TRUE(manager->IsSoundEnabled()) << "not before 0.75 s";
    // Effects are still accepted during the transition, so a sound asked for now gets a source.
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.PlayingClip(popup), 1);
    // Brings the time since the change to 0.75 s, when the switches are turned off and the music
    // is paused.
    scene.Seconds(0.25);
    EXPECT_FALSE(manager->IsSoundEnabled());
    EXPECT_FALSE(manager->IsMusicEnabled());
    EXPECT_TRUE(scene.musicSource->IsPaused());
    // By now the 0.4 s popup has run out, so the count of 0 below shows that the new request was
    // refused.
    scene.Seconds(0.5);
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.Playing(), 0);
    EXPECT_EQ(scene.mixer.Music->Volume(), 0.0f);

    manager->SetAudioState(AudioState::Default);
    // Nothing is stepped before these checks: going back to Default takes effect in the call
    // itself.
    EXPECT_TRUE(manager->IsSoundEnabled());
    EXPECT_TRUE(manager->IsMusicEnabled());
    EXPECT_TRUE(scene.musicSource->IsPlaying()) << "resumes where it paused";
}

TEST_F(AudioManagerTest, NoAudioThenDefaultWithinItsTransitionStillEndsSilent) {
    manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    manager->SetAudioState(AudioState::NoAudio);
    scene.Seconds(0.3);
    manager->SetAudioState(AudioState::Default);
    EXPECT_TRUE(manager->IsSoundEnabled());
    // 0.3 + 0.45 = 0.75 s after NoAudio was set, the moment its delayed step is due. The later
    // change to Default does not cancel that step.
    scene.Seconds(0.45);
    // The state and the two switches are kept apart: the state reads Default here while both
    // switches are off.
    EXPECT_EQ(manager->CurrentAudioState(), AudioState::Default);
    EXPECT_FALSE(manager->IsSoundEnabled()) << "the delayed step of NoAudio still ran";
    EXPECT_FALSE(manager->IsMusicEnabled());
    scene.Seconds(0.3);
    EXPECT_EQ(scene.mixer.Music->Volume(), 1.0f) << "while the mixer went back to Default";
    EXPECT_FALSE(manager->IsSoundEnabled());
}

TEST_F(AudioManagerTest, SfxOnMusicOffPausesMusicAfterHalfASecond) {
    manager->PlayMusic(AudioIdentifier::TitleScreenMusic);
    scene.Seconds(1.0);
    // Turns effects off first, so that the next call is seen to turn them on again at once. The
    // music pause, by contrast, waits 0.5 s.
    manager->SetAudioState(AudioState::MusicOnSfxOff);
    manager->SetAudioState(AudioState::SfxOnMusicOff);
    EXPECT_TRUE(manager->IsSoundEnabled());
    // Stops 0.05 s short of the pause, so the two checks together pin it to the half second.
    scene.Seconds(0.45);
    EXPECT_TRUE(manager->IsMusicEnabled());
    scene.Seconds(0.05);
    EXPECT_FALSE(manager->IsMusicEnabled());
    Play(AudioIdentifier::PopupOpen);
    EXPECT_EQ(scene.PlayingClip(popup), 1);
}

TEST_F(AudioManagerTest, SettingTheSameStateDoesNothing) {
    // A volume no state would set serves as a marker: if the repeated call started a transition,
    // it would have moved by the end of the second.
    scene.mixer.Gui->SetVolume(0.3f);
    manager->SetAudioState(AudioState::Default);
    scene.Seconds(1.0);
    EXPECT_FLOAT_EQ(scene.mixer.Gui->Volume(), 0.3f);
}

TEST_F(AudioManagerTest, ListenerIsAddedAtInitAndSwitchedByDisableAudioListener) {
    auto* listener = manager->GetAudioListener();
    ASSERT_NE(listener, nullptr);
    // The listener has to sit on the manager's own object, not on one of its own.
    EXPECT_EQ(&listener->GetSceneObject(), &manager->GetSceneObject());
    auto& system = scene.engine->GetOrAddSystem<engine::AudioSystem>();
    EXPECT_TRUE(system.HasListener());
    manager->DisableAudioListener(true);
    EXPECT_FALSE(system.HasListener());
    Play(AudioIdentifier::PopupOpen);
    // Without a listener the request still takes a source and plays as usual; only the audio
    // system reports the change.
    EXPECT_EQ(scene.PlayingClip(popup), 1) << "sounds still run their course";
    manager->DisableAudioListener(false);
    EXPECT_TRUE(system.HasListener());
}

TEST(AudioManagerInit, ReportsTableFaultsAndUnknownIdentifiersExactly) {
    AudioTestScene scene;
    // Capture starts before Build, because the faults in the table are reported while the manager
    // is being set up.
    engine::LogCapture log;
    auto clip = Clip("c", 0.1);
    scene.Build({
        Entry(AudioIdentifier::InvalidAudioId, nullptr),
        Entry(AudioIdentifier::ButtonTap01, clip, 0.3f),
        Entry(AudioIdentifier::ButtonTap01, Clip("second", 0.1), 0.9f),
        Entry(AudioIdentifier::PopupOpen, nullptr),
    });
    scene.manager->PlaySound(AudioIdentifier::Swipe, MixerGroup::Gui);
    scene.manager->PlaySound(AudioIdentifier::PopupOpen, MixerGroup::Gui);
    // The order matters: first the faults found in the table, in table order, then the failed
    // requests. The entry without a clip appears twice, since it is left out of the lookup and its
    // identifier is then unknown to PlaySound. The InvalidAudioId entry brings no line at all.
    std::vector<std::pair<engine::LogLevel, std::string>> expected{
        {engine::LogLevel::Error, "Duplicate key detected: ButtonTap01. Check AudioManager Settings."},
        {engine::LogLevel::Error, "ERROR: Null clip found for Audio ID: PopupOpen"},
        {engine::LogLevel::Warning, "Could not find sound for requested audioId: Swipe"},
        {engine::LogLevel::Warning, "Could not find sound for requested audioId: PopupOpen"},
    };
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].Level, expected[i].first);
        EXPECT_EQ(log.Lines()[i].Text, expected[i].second);
    }
    scene.manager->PlaySound(AudioIdentifier::ButtonTap01, MixerGroup::Gui);
    EXPECT_FLOAT_EQ(scene.manager->ActiveSounds()[0].audioSource->Volume(), 0.3f) << "the first entry wins";
    // The duplicate, the invalid entry and the one without a clip are only left out of the lookup,
    // not removed from the table.
    EXPECT_EQ(scene.manager->Sounds().size(), 4u) << "the edited table is kept as it was";
}

TEST(AudioManagerSingleton, IsFoundByInstanceAndGoneWithItsObject) {
    AudioTestScene scene;
    // A scene alone makes no manager; Build creates it.
    EXPECT_FALSE(AudioManager::Exists());
    auto* manager = scene.Build({});
    EXPECT_EQ(AudioManager::Instance(), manager);
    // The instance must be cleared within this call, with no frame stepped afterwards. The manager
    // pointer must not be used from here on.
    engine::DestroyImmediate(&manager->GetSceneObject());
    EXPECT_FALSE(AudioManager::Exists());
}

} // namespace
