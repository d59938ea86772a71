// Playback state is the engine's own and must be the same with a device
// (OpenAL Soft's null output) and without one (the silent backend).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// One step is a sixtieth of a second, so 0.25 s is 15 frames and the clip's full second is 60.
constexpr double FRAME = 1.0 / 60.0;

// One second of silence at 1 kHz: positions are easy to reason about.
std::shared_ptr<AudioClip> OneSecondClip() { return AudioClip::Create("second", 1, 1000, std::vector<int16_t>(1000)); }

enum class Backend { Silent, OpenAl };

// Each test runs twice, once for each backend, with a fresh engine, one speaker object and one
// clip. The speaker carries both the listener and the source. The expectations are the same for
// both runs, apart from those about device voices, which compare against IsSilent().
class AudioPlaybackTest : public ::testing::TestWithParam<Backend> {
protected:
    // Builds the engine for one run. The backend switch is static, not part of an engine, so it is
    // set before the engine that has to start on it.
    void SetUp() override {
        // Never reach for real hardware from a test.
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioSystem::UseSilentBackend(GetParam() == Backend::Silent);
        engine = std::make_unique<Engine>();
        SceneObject* object = engine->CreateObject("speaker");
        listener = object->AddComponent<AudioListener>();
        source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
        system = engine->GetSystem<AudioSystem>();
    }
    // The engine goes first, while its backend choice still stands. Then the static switch is put
    // back, or a silent run would leave later tests in this process silent too.
    void TearDown() override {
        engine.reset();
        AudioSystem::UseSilentBackend(false);
    }
    // Runs frames for s seconds of engine time. Some tests pass times that are not whole frames,
    // such as 0.125 s (7.5 frames), and still expect positions within 1e-4, so the stepping has to
    // cover the exact time and not a rounded number of frames.
    void Seconds(double s) { engine->StepSeconds(s, FRAME); }

    // Shared by every source a test makes, so a position has to live in the source and not in the
    // clip.
    std::shared_ptr<AudioClip> clip = OneSecondClip();
    std::unique_ptr<Engine> engine;
    // The engine's object owns these components. The pointers dangle once the engine is reset or
    // the component is destroyed.
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
    AudioSystem* system = nullptr;
};

// Guards the rest of the suite. The other tests ask IsSilent() what to expect of voices, so an
// OpenAL run that had fallen back to silence would pass them without ever using a device.
TEST_P(AudioPlaybackTest, RunsOnTheChosenBackend) {
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->IsSilent(), GetParam() == Backend::Silent) << system->BackendName();
}

// 0.25 s and then 0.75 s make up exactly the one second of the clip. At the end the source rewinds
// to 0 and gives its voice back, and the further half second shows that it does not start again.
TEST_P(AudioPlaybackTest, PlaysToTheEndOfANonLoopingClipAndStops) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    Seconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);
    EXPECT_EQ(source->HasVoice(), !system->IsSilent()) << "a sounding source holds a device voice";
    Seconds(0.75);
    EXPECT_FALSE(source->IsPlaying()) << "stops on the frame that reaches the end";
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_FALSE(source->HasVoice());
    Seconds(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

// 2.25 s through a one-second clip wraps twice and leaves 0.25 s. The remainder is kept at each
// wrap, as a plain reset to 0 could lose part of a frame.
TEST_P(AudioPlaybackTest, LoopWrapsThePosition) {
    source->SetLoop(true);
    source->Play();
    Seconds(2.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);
}

// From 0.5 s, 0.125 s at pitch 2 covers 0.25 s of clip and gives 0.75. The same again reaches 1.0,
// the end, after only a quarter second of real time.
TEST_P(AudioPlaybackTest, StartOffsetAndPitchMoveThePosition) {
    source->SetTime(0.5f);
    source->SetPitch(2.0f);
    source->Play();
    Seconds(0.125);
    EXPECT_NEAR(source->Time(), 0.75, 1e-4) << "starts at the offset, runs at twice the speed";
    Seconds(0.125);
    EXPECT_FALSE(source->IsPlaying());
}

// Without the restart the second half second would reach the end of the clip and stop the source.
// Still playing at that point proves the position went back to 0.
TEST_P(AudioPlaybackTest, PlayRestartsAPlayingSourceFromTheStart) {
    source->Play();
    Seconds(0.5);
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    Seconds(0.5);
    EXPECT_TRUE(source->IsPlaying());
}

// Covers the three stages of a delayed start: waiting, sounding and ended. While it waits,
// IsPlaying() is true, IsSounding() is false and the position stays at 0.
TEST_P(AudioPlaybackTest, DelayedPlayWaitsRealTimeThenSounds) {
    Time::SetTimeScale(0.0f); // a paused game does not hold sounds back
    source->PlayDelayed(0.3f);
    EXPECT_TRUE(source->IsPlaying()) << "a waiting source counts as playing";
    EXPECT_FALSE(source->IsSounding());
    // 17 sixtieths are about 0.283 s, one frame short of the delay.
    engine->StepFrames(17, FRAME);
    EXPECT_FALSE(source->IsSounding());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    engine->StepFrames(1, FRAME); // 18 sixtieths are 0.3 s
    EXPECT_TRUE(source->IsSounding());
    Seconds(0.1);
    EXPECT_NEAR(source->Time(), 0.1, 1e-4);
    Seconds(0.9);
    EXPECT_FALSE(source->IsPlaying()) << "ends 1.3 s after the request";
}

// A paused source reports IsPaused() and not IsPlaying(). The two seconds in between are longer
// than the clip, so a position that kept moving could not still be 0.25.
TEST_P(AudioPlaybackTest, PauseHoldsPositionAndUnPauseResumes) {
    source->Play();
    Seconds(0.25);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    Seconds(2.0);
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);
    source->UnPause();
    Seconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-4);
}

// The delay is used up in two parts of 0.25 s, and the second spent paused between them does not
// count. The position is still 0 because the sound starts on the very frame that completes the
// delay.
TEST_P(AudioPlaybackTest, PauseDuringTheDelayHoldsTheDelay) {
    source->PlayDelayed(0.5f);
    Seconds(0.25);
    source->Pause();
    Seconds(1.0);
    source->UnPause();
    Seconds(0.25);
    EXPECT_TRUE(source->IsSounding());
    EXPECT_NEAR(source->Time(), 0.0, 1e-4);
}

// The half second after the first Stop() is longer than the 0.2 s delay, so a start that was still
// pending would show.
TEST_P(AudioPlaybackTest, StopRewindsAndCancelsADelay) {
    source->PlayDelayed(0.2f);
    source->Stop();
    Seconds(0.5);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Seconds(0.5);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_P(AudioPlaybackTest, DisabledSourceRefusesToPlayAndDisablingStops) {
    source->Play();
    Seconds(0.1);
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // Created after the source is disabled, so it sees the two refused calls. They log one line
    // between them, which keeps a caller that retries every frame from flooding the log.
    LogCapture log;
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("cannot play while it is disabled"), 1);
}

TEST_P(AudioPlaybackTest, PlayOnAwakeStartsASourceBuiltWithAClip) {
    AudioSource* built = nullptr;
    {
        // Holds back the object's awakening until the block ends. The clip and loop flag are set
        // after AddComponent, so without the scope the source would wake with no clip to play.
        ConstructionScope scope;
        built = engine->CreateObject("ambience")->AddComponent<AudioSource>();
        built->SetClip(clip);
        built->SetLoop(true);
    }
    EXPECT_TRUE(built->IsPlaying());
    AudioSource* quiet = engine->CreateObject("quiet")->AddComponent<AudioSource>();
    quiet->SetPlayOnAwake(false);
    quiet->SetClip(clip);
    // Enabling is another moment at which a source could start by itself. With the flag off, it
    // must not.
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->IsPlaying());
}

// A disabled listener counts as none. Nobody hears the source, yet it advances and ends on time,
// so game logic that waits for a sound does not hang.
TEST_P(AudioPlaybackTest, WithoutAListenerStateStillAdvances) {
    EXPECT_TRUE(system->HasListener());
    listener->SetEnabled(false);
    EXPECT_FALSE(system->HasListener());
    source->Play();
    Seconds(0.5);
    EXPECT_NEAR(source->Time(), 0.5, 1e-4);
    Seconds(0.5);
    EXPECT_FALSE(source->IsPlaying());
    listener->SetEnabled(true);
    EXPECT_TRUE(system->HasListener());
}

TEST_P(AudioPlaybackTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* menu = engine->CreateObject("menu")->AddComponent<AudioSource>();
    menu->SetClip(clip);
    menu->SetIgnoreListenerPause(true);
    source->Play();
    menu->Play();
    // This pause is static and shared by all sources, so the test has to lift it again. No frame
    // runs between lifting it and the checks, so the positions are those reached during the pause.
    AudioListener::SetPaused(true);
    Seconds(0.5);
    AudioListener::SetPaused(false);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0, 1e-4);
    EXPECT_NEAR(menu->Time(), 0.5, 1e-4);
}

TEST_P(AudioPlaybackTest, DestroyingAPlayingSourceIsSafe) {
    source->Play();
    Seconds(0.1);
    // Leaves the fixture's source pointer dangling, so it is not used again. The frames that
    // follow would crash if the audio system still held on to the source.
    DestroyImmediate(source);
    Seconds(0.1);
    SUCCEED();
}

// Halfway through 0.75 s, music has gone from 1 to 0.5 and sfx from 0.2 to 0.2 + 0.8 * 0.5 = 0.6.
// The source's own 0.5 times the group's 0.5 gives an effective 0.25.
TEST_P(AudioPlaybackTest, SnapshotTransitionMovesGroupVolumesOverRealTime) {
    auto music = AudioMixerGroup::Create("Music");
    auto sfx = AudioMixerGroup::Create("Sfx", 0.2f);
    auto other = AudioMixerGroup::Create("Other", 0.7f);
    auto quiet = AudioMixerSnapshot::Create("Quiet");
    quiet->SetVolume(music, 0.0f).SetVolume(sfx, 1.0f);
    source->SetOutputGroup(music);
    source->SetVolume(0.5f);

    Time::SetTimeScale(0.0f); // a pause snapshot must settle while the game stands still
    quiet->TransitionTo(0.75f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f) << "moves with frames, not at the call";
    Seconds(0.375);
    EXPECT_NEAR(music->Volume(), 0.5, 1e-4);
    EXPECT_NEAR(sfx->Volume(), 0.6, 1e-4);
    EXPECT_NEAR(source->EffectiveVolume(), 0.25, 1e-4);
    Seconds(0.375);
    EXPECT_EQ(music->Volume(), 0.0f) << "lands exactly on the snapshot";
    EXPECT_EQ(sfx->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(other->Volume(), 0.7f) << "groups the snapshot does not list keep theirs";
}

// Half of the one-second fade brings music to 0.5. The new transition starts from there, not from
// 1, and halfway through it reaches 0.75. The last one takes no time, so its value is there before
// any frame runs.
TEST_P(AudioPlaybackTest, LaterTransitionReplacesARunningOneAndZeroIsAtOnce) {
    auto music = AudioMixerGroup::Create("Music");
    auto off = AudioMixerSnapshot::Create("Off");
    off->SetVolume(music, 0.0f);
    auto on = AudioMixerSnapshot::Create("On");
    on->SetVolume(music, 1.0f);
    off->TransitionTo(1.0f);
    Seconds(0.5);
    on->TransitionTo(0.5f); // from 0.5 back up
    Seconds(0.25);
    EXPECT_NEAR(music->Volume(), 0.75, 1e-4);
    off->TransitionTo(0.0f);
    EXPECT_EQ(music->Volume(), 0.0f);
    Seconds(0.5);
    EXPECT_EQ(music->Volume(), 0.0f) << "the replaced transition does not come back";
}

// 300 sources compete for at most 256 voices, so on a device at least 44 have none. All of them
// must still report the same position.
TEST_P(AudioPlaybackTest, MoreSourcesThanDeviceVoicesAllKeepTheirState) {
    std::vector<AudioSource*> many;
    for (int i = 0; i < 300; ++i) {
        auto* s = engine->CreateObject("s")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        many.push_back(s);
    }
    Seconds(0.1);
    EXPECT_LE(system->VoicesInUse(), 256);
    for (auto* s : many) ASSERT_NEAR(s->Time(), 0.1, 1e-4);

    // An important sound takes a voice from a less important one.
    auto* alert = engine->CreateObject("alert")->AddComponent<AudioSource>();
    alert->SetClip(clip);
    alert->SetPriority(0);
    // A lower number is more important. The priorities change after the crowd is already playing,
    // so the alert has to take over a voice in use and not just win a free one.
    for (auto* s : many) s->SetPriority(200);
    alert->Play();
    Seconds(0.1);
    EXPECT_EQ(alert->HasVoice(), !system->IsSilent());
    for (auto* s : many) s->Stop();
    Seconds(0.1);
    // The one voice left is the alert's, which is only 0.2 s into its clip. The fixture's own
    // source never played here.
    EXPECT_EQ(system->VoicesInUse(), system->IsSilent() ? 0 : 1);
}

TEST_P(AudioPlaybackTest, SwitchingBackendKeepsPlaybackGoing) {
    source->SetLoop(true);
    source->Play();
    Seconds(0.25);
    // Swaps to the other backend under a running engine. The position goes on from 0.25 to 0.5
    // without a second Play(), since it is not kept in the device.
    AudioSystem::UseSilentBackend(GetParam() != Backend::Silent);
    Seconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-4);
}

// Names the runs Silent and OpenAl in the test output, where the default would be an index.
INSTANTIATE_TEST_SUITE_P(Backends, AudioPlaybackTest, ::testing::Values(Backend::Silent, Backend::OpenAl),
                         [](const auto& info) { return info.param == Backend::Silent ? "Silent" : "OpenAl"; });

} // namespace
