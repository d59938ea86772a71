/*
 * Tests the sound-effects switch button and the effect player on top of the shared audio scene.
 * Every test gets a fresh in-memory preference store, made current in SetUp and cleared in
 * TearDown, which holds the button's state. The button maps that state to a mixer snapshot and an
 * icon, so tests read the group volume and the sprite. Only the last test calls Build; the others
 * run without a sound manager.
 */
#include <gtest/gtest.h>

#include "audio/AudioTestScene.h"
#include "audio/PlaySfx.h"
#include "audio/SfxButton.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace wildmend::test {
namespace {

class SfxTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::SetCurrent(prefs.get()); }
    void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

    PlaySfx* Player(float minPitch, float maxPitch) {
        engine::ConstructionScope scope;
        auto* object = scene.engine->CreateObject("Sfx");
        auto* source = object->AddComponent<engine::AudioSource>();
        // Automatic start is off here and on the player below, so a playing source can only be the
        // result of Play().
        source->SetPlayOnAwake(false);
        source->SetClip(Clip("Click", 1.0));
        auto* sfx = object->AddComponent<PlaySfx>();
        sfx->source = source;
        sfx->minPitch = minPitch;
        sfx->maxPitch = maxPitch;
        sfx->playOnAwake = false;
        return sfx;
    }
    SfxButton* Button() {
        engine::ConstructionScope scope;
        auto* object = scene.engine->CreateObject("SfxButton");
        object->AddComponent<engine::UiRect>();
        auto* button = object->AddComponent<SfxButton>();
        button->icon = object->AddComponent<engine::Image>();
        // Each state pairs a snapshot with its icon; both are set before the first frame, when the
        // button applies its starting state.
        button->sfxOn = {on, engine::Sprite::Load("IconSoundOn")};
        button->sfxOff = {off, engine::Sprite::Load("IconSoundOff")};
        return button;
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    AudioTestScene scene;
    // Must be declared before the two snapshots, because members are initialised in order and
    // their initialisers use this group.
    std::shared_ptr<engine::AudioMixerGroup> group = engine::AudioMixerGroup::Create("Sfx");
    std::shared_ptr<engine::AudioMixerSnapshot> on = [this] {
        auto s = engine::AudioMixerSnapshot::Create("On");
        s->SetVolume(group, 1);
        return s;
    }();
    std::shared_ptr<engine::AudioMixerSnapshot> off = [this] {
        auto s = engine::AudioMixerSnapshot::Create("Off");
        s->SetVolume(group, 0);
        return s;
    }();
};

TEST_F(SfxTest, TheButtonStartsOnWithoutAStoredStateAndFlipsItsKeptState) {
    SfxButton* button = Button();
    scene.Frames(1);
    EXPECT_TRUE(SfxButton::IsOn());
    EXPECT_EQ(button->icon->GetSprite().Name(), "IconSoundOn");
    EXPECT_FLOAT_EQ(group->Volume(), 1);

    button->ChangeState();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(prefs->GetInt("Sfx", -1), 0);
    EXPECT_EQ(button->icon->GetSprite().Name(), "IconSoundOff");
    EXPECT_FLOAT_EQ(group->Volume(), 0);
}

TEST_F(SfxTest, AnyStoredValueButOneIsOffAndPressingThenStoresOne) {
    // Stored before the button exists so that it starts from this value. 2 counts as off, so the
    // press turns the effects on and writes 1 over it.
    prefs->SetInt("Sfx", 2);
    SfxButton* button = Button();
    scene.Frames(1);
    EXPECT_FALSE(SfxButton::IsOn());
    EXPECT_FLOAT_EQ(group->Volume(), 0);
    button->ChangeState();
    EXPECT_EQ(prefs->GetInt("Sfx", -1), 1);
}

TEST_F(SfxTest, PitchIsDrawnBetweenTheBoundsEvenWhenTheyAreGivenTheWrongWayRound) {
    struct Case {
        float Min, Max;
    };
    // Equal bounds force a pitch of exactly 1. The last case is reversed, so its draws must fall
    // between 0.9 and 1.3, which is why the checks sort the bounds first.
    for (Case c : {Case{1, 1}, Case{0.8f, 1.2f}, Case{1.3f, 0.9f}}) {
        PlaySfx* sfx = Player(c.Min, c.Max);
        for (int i = 0; i < 20; ++i) {
            sfx->Play();
            float pitch = sfx->source->Pitch();
            EXPECT_GE(pitch, std::min(c.Min, c.Max));
            EXPECT_LE(pitch, std::max(c.Min, c.Max));
        }
        EXPECT_TRUE(sfx->source->IsPlaying()) << "with no sound manager it always plays";
    }
}

TEST_F(SfxTest, WithTheManagersEffectsOffItStaysSilent) {
    AudioManager* manager = scene.Build({});
    PlaySfx* sfx = Player(1, 1);
    sfx->Play();
    EXPECT_TRUE(sfx->source->IsPlaying());
    // The clip lasts a second and no frames are stepped, so without this stop the first play would
    // still be running at the final check.
    sfx->source->Stop();
    manager->SetAudioState(AudioManager::AudioState::MusicOnSfxOff);
    sfx->Play();
    EXPECT_FALSE(sfx->source->IsPlaying());
}

} // namespace
} // namespace wildmend::test
