// The scene emitters: a sound played when an object is created (at once or
// after a delay, through the effects group by default) and ambient emitters
// that play random clips at random pauses.
#include <gtest/gtest.h>

#include <set>

#include "AudioTestScene.h"
#include "audio/Audio2DController.h"
#include "audio/Audio3DRandomizeController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace wildmend::test {
namespace {

// Each test builds emitters in a small audio scene, lets time pass in it and looks at what is
// heard. Coins is the one sound registered with the manager, while the ambient emitters are handed
// their clips directly.
class AudioEmittersTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Build({Entry(AudioIdentifier::Coins, coins)}); }

    Audio2DController* Emitter2D(float delay, AudioManager::MixerGroup group = AudioManager::MixerGroup::Null) {
        // Stays open until the function returns, because the clip, delay and group are set after
        // the component is added and must be in place when it wakes.
        engine::ConstructionScope scope;
        auto* emitter = scene.engine->CreateObject("Emitter")->AddComponent<Audio2DController>();
        emitter->ClipId = AudioIdentifier::Coins;
        emitter->DelayAfterAwake = delay;
        emitter->MixerGroup = group;
        return emitter;
    }
    // Finds the source that is playing the coins clip at this moment, or null. The emitter hands
    // its sound to the manager, so the source has to be looked for there.
    engine::AudioSource* CoinsSource() const {
        for (auto& info : scene.manager->ActiveSounds())
            if (info.audioSource && info.audioSource->IsPlaying() && info.audioSource->Clip() == coins)
                return info.audioSource.Get();
        return nullptr;
    }

    Audio3DRandomizeController* Ambient(std::vector<std::shared_ptr<engine::AudioClip>> clips, float minFreq,
                                        float maxFreq, bool ignorePlayer = true) {
        // As above, the clips and bounds are filled in before the scope closes.
        engine::ConstructionScope scope;
        engine::SceneObject* object = scene.engine->CreateObject("Ambient");
        // Every call replaces the remembered source, so the tests look at the emitter made last.
        source = object->AddComponent<engine::AudioSource>();
        auto* emitter = object->AddComponent<Audio3DRandomizeController>();
        emitter->IgnorePlayerPosition = ignorePlayer;
        emitter->Clips = std::move(clips);
        emitter->MinFreq = minFreq;
        emitter->MaxFreq = maxFreq;
        return emitter;
    }

    AudioTestScene scene;
    std::shared_ptr<engine::AudioClip> coins = Clip("Coins", 0.5);
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioEmittersTest, AnEmitterWithADelayOfTwoSecondsPlaysOnceTwoSecondsAfterItIsCreated) {
    Emitter2D(2.0f);
    // Checked at 1.9 and 2.1 seconds, on either side of the delay. The clip lasts half a second,
    // so it is long over at 5.1.
    scene.Seconds(1.9);
    EXPECT_EQ(scene.PlayingClip(coins), 0);
    scene.Seconds(0.2);
    EXPECT_EQ(scene.PlayingClip(coins), 1);
    scene.Seconds(3.0);
    EXPECT_EQ(scene.PlayingClip(coins), 0) << "once, not again";
}

TEST_F(AudioEmittersTest, AnEmitterLeftAtTheDefaultGroupPlaysThroughTheEffectsGroup) {
    struct Case {
        AudioManager::MixerGroup Group;
        bool Effects;
    };
    // The default group must end in the effects group, and a group chosen by hand must be kept,
    // which rules out sending everything to effects.
    for (Case c : {Case{AudioManager::MixerGroup::Null, true}, Case{AudioManager::MixerGroup::Gui, false}}) {
        Emitter2D(0, c.Group);
        scene.Frames(1);
        ASSERT_NE(CoinsSource(), nullptr);
        EXPECT_EQ(CoinsSource()->OutputGroup(), c.Effects ? scene.mixer.Sfx : scene.mixer.Gui);
        // Lets the half-second clip end, so the next round cannot find the source of this one.
        scene.Seconds(1);
    }
}

TEST_F(AudioEmittersTest, AnEmitterWithNothingToPlayOrNotToPlayOnCreationStaysSilent) {
    {
        engine::ConstructionScope scope;
        // Keeps its default clip id, so there is nothing to play. The second emitter has a valid
        // clip but is told not to play on creation.
        scene.engine->CreateObject("Invalid")->AddComponent<Audio2DController>();
        auto* off = scene.engine->CreateObject("Off")->AddComponent<Audio2DController>();
        off->ClipId = AudioIdentifier::Coins;
        off->PlayOnAwake = false;
    }
    scene.Frames(2);
    EXPECT_EQ(scene.Playing(), 0);
}

TEST_F(AudioEmittersTest, ARandomEmitterWithEqualBoundsOfFiveSecondsPlaysANewClipEveryFiveSeconds) {
    auto a = Clip("A", 1.0), b = Clip("B", 1.0), c = Clip("C", 1.0);
    // Equal bounds leave no chance in the pause, so each moment is known: a clip starts at 0, is
    // over at 1, there is silence at 4.9 and the next starts at 5.
    auto* emitter = Ambient({a, b, c}, 5, 5);
    scene.Frames(1);
    ASSERT_TRUE(source->Enabled());
    EXPECT_TRUE(source->IsPlaying()) << "the first clip plays on the first frame";
    // The first clip counts as well, which with the twelve rounds below makes thirteen draws from
    // three clips.
    std::set<std::string> heard{source->Clip()->Name()};
    for (int k = 0; k < 12; ++k) {
        scene.Seconds(4.9);
        EXPECT_FALSE(source->IsPlaying()) << "the one-second clip is over before the next";
        scene.Seconds(0.1);
        EXPECT_TRUE(source->IsPlaying()) << "pause " << k;
        EXPECT_FLOAT_EQ(emitter->Interval(), 5.0f);
        heard.insert(source->Clip()->Name());
    }
    EXPECT_EQ(heard.size(), 3u) << "clips drawn from the whole pool";
}

TEST_F(AudioEmittersTest, BoundsGivenTheWrongWayRoundAreSwapped) {
    auto* emitter = Ambient({Clip("A", 0.2)}, 6, 2);
    scene.Frames(1);
    for (int k = 0; k < 20; ++k) {
        // Twenty seconds hold several pauses of 2 to 6 seconds, so the bounds are checked on more
        // than one draw.
        scene.Seconds(1.0);
        EXPECT_GE(emitter->Interval(), 2.0f);
        EXPECT_LE(emitter->Interval(), 6.0f);
    }
}

// A random pitch for every clip, the first one included, within the bounds
// (given either way round); without it the pitch stays as it was.
TEST_F(AudioEmittersTest, ARandomPitchIsDrawnForEveryClipWithinItsBounds) {
    struct Case {
        bool Random;
        float Min, Max;
    };
    // Bounds in order, bounds reversed, and the random pitch switched off with bounds that must
    // then be ignored.
    for (Case c : {Case{true, 0.8f, 1.2f}, Case{true, 1.5f, 0.5f}, Case{false, 0.8f, 1.2f}}) {
        SCOPED_TRACE(std::to_string(c.Random) + " " + std::to_string(c.Min) + ".." + std::to_string(c.Max));
        auto* emitter = Ambient({Clip("A", 0.5)}, 1, 1);
        // Set after the helper has returned, yet still in time, because the clip and its pitch are
        // drawn on the first frame.
        emitter->UseRandomPitch = c.Random;
        emitter->MinPitch = c.Min;
        emitter->MaxPitch = c.Max;
        scene.Frames(1);
        ASSERT_TRUE(source->IsPlaying());
        if (c.Random) {
            EXPECT_NE(source->Pitch(), 1.0f) << "the first clip has a drawn pitch too";
        }
        std::set<float> pitches;
        for (int k = 0; k < 8; ++k) {
            pitches.insert(source->Pitch());
            // Reversed bounds are put in order for the check, so 1.5 and 0.5 allow 0.5 to 1.5.
            // Without a random pitch both limits become 1 and demand exactly that.
            EXPECT_GE(source->Pitch(), c.Random ? std::min(c.Min, c.Max) : 1.0f) << "clip " << k;
            EXPECT_LE(source->Pitch(), c.Random ? std::max(c.Min, c.Max) : 1.0f) << "clip " << k;
            // The pause is one second, so each round of the loop meets a new clip.
            scene.Seconds(1.0);
        }
        if (c.Random) {
            // Seven different values out of eight leave room for two draws that happen to be
            // equal.
            EXPECT_GE(pitches.size(), 7u) << "a pitch of its own for each clip";
        } else {
            EXPECT_EQ(pitches, std::set<float>{1.0f});
        }
        // The old emitter goes, and a frame passes, before the next case builds its own.
        engine::Destroy(&emitter->GetSceneObject());
        scene.Frames(1);
    }
}

TEST_F(AudioEmittersTest, AnEmitterThatWaitsForThePlayerOrHasNoClipsStaysSilent) {
    // This one does not ignore the player's position, and as nobody reports the player near, its
    // source stays disabled.
    Ambient({Clip("A", 1.0)}, 1, 1, false);
    scene.Seconds(3);
    EXPECT_FALSE(source->Enabled());
    EXPECT_FALSE(source->IsPlaying());

    engine::LogCapture log;
    auto* empty = Ambient({}, 1, 1);
    scene.Seconds(3);
    // Even the signal that the player is near starts nothing without clips, and it does not repeat
    // the warning given earlier.
    empty->PlayerInRange();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("has no clips"), 1) << "said once";
}

} // namespace
} // namespace wildmend::test
