/*
 * Small pieces of the merge screen are built by hand on a bare canvas and driven without the full
 * game: counters, the score effect, the new item preview and self-removing effects. The fixture
 * gives the tests an in-memory preference store and fresh singletons, then the tests raise changes
 * through UserProgress or MergeController and read the result from the components. Text and
 * visibility are mostly checked right after the change, while animation and timed removal need
 * frames, which the tests step themselves at 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/particles/ParticleEmitter.h"
#include "merge/AutoDestructVFX.h"
#include "merge/CoinsCounter.h"
#include "merge/MergeController.h"
#include "merge/NewItemPreview.h"
#include "merge/ScoreCounter.h"
#include "merge/ScoreFX.h"
#include "persistence/UserProgress.h"

namespace wildmend {
namespace {

// TearDown runs while the members are still alive, so the current store is cleared before prefs is
// freed. Members are destroyed in reverse order, so the engine and its objects go before prefs:
// keep prefs declared first.
class CountersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store becomes current before the singletons are reset, so whatever they load
        // afterwards comes from this test's empty store.
        engine::Prefs::SetCurrent(prefs.get());
        UserProgress::ResetCurrent();
        MergeController::ResetInstance();
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::UiRect>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        UserProgress::ResetCurrent();
        MergeController::ResetInstance();
        engine::Prefs::SetCurrent(nullptr);
    }
    // Puts a counter on an object that already has its UiRect and Text, because TextOf looks for
    // the Text on the counter's own object. The text starts empty so that a test can tell "nothing
    // written yet" from a written "0".
    template <class T> T* Labelled() {
        auto* object = canvas->CreateChild("Label");
        object->AddComponent<engine::UiRect>();
        object->AddComponent<engine::Text>()->SetText("");
        return object->AddComponent<T>();
    }
    engine::Text* TextOf(engine::Component* c) { return c->GetComponent<engine::Text>(); }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(CountersTest, ScoreCountersShowNothingUntilAStateExistsThenFollowIt) {
    auto* score = Labelled<ScoreCounter>();
    auto* top = Labelled<TopScoreCounter>();
    auto* coins = Labelled<CoinsCounter>();
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(TextOf(score)->GetText(), "");
    EXPECT_EQ(TextOf(coins)->GetText(), "0");

    auto& progress = UserProgress::Current();
    // The test and UserProgress share this one state, so the later SetScore on the test's pointer
    // reaches the counters.
    auto state = std::make_shared<GameState>();
    state->topScore = 5000;
    progress.SetGameState("MergeGame1", state);
    progress.SetCurrentGameId("MergeGame1");
    EXPECT_EQ(TextOf(score)->GetText(), "0");
    EXPECT_EQ(TextOf(top)->GetText(), "5,0k");
    // Tenths are cut, not rounded: 1234 shows as 1,2k, and 999999 coins below show as 999,9k, not
    // as 1,0m.
    state->SetScore(1234);
    EXPECT_EQ(TextOf(score)->GetText(), "1,2k");
    progress.SetCoins(999999);
    EXPECT_EQ(TextOf(coins)->GetText(), "999,9k");
    // The new text is there at once, but the pop is an animation and needs a frame before the
    // scale passes 1.
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_GT(TextOf(coins)->GetComponent<engine::UiRect>()->LocalScale.x, 1.0f) << "a changed counter pops";
}

TEST_F(CountersTest, ScoreFxClampsAlphaAndWarnsOfMissingParts) {
    auto* object = canvas->CreateChild("Fx");
    auto* fx = object->AddComponent<ScoreFX>();
    engine::LogCapture log;
    // Neither part is set yet, so both calls must return with a warning instead of touching a null
    // reference.
    fx->SetScore(3);
    fx->SetIcon(engine::Sprite::Load("Bandage"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing text reference"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing image reference"));
    fx->_imgIcon = object->AddComponent<engine::Image>();
    fx->_txtScore = object->CreateChild("T")->AddComponent<engine::Text>();
    fx->_imgIcon->Color = {0.2f, 0.4f, 0.6f, 0.5f};
    fx->SetScore(3);
    EXPECT_EQ(fx->_txtScore->GetText(), "+3");
    // The alpha is clamped to 0..1, so 1.5 becomes 1 and -1 becomes 0. Only the alpha may change,
    // which is why the blue of 0.6 is read back.
    fx->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(fx->_imgIcon->Color.a, 1);
    EXPECT_FLOAT_EQ(fx->_imgIcon->Color.b, 0.6f);
    fx->SetAlpha(-1);
    EXPECT_FLOAT_EQ(fx->_txtScore->Color.a, 0);
}

TEST_F(CountersTest, TheNewItemPreviewOpensOnANewLevelOnlyAndATapClosesIt) {
    auto* holder = canvas->CreateChild("Preview");
    holder->AddComponent<engine::UiRect>();
    holder->AddComponent<engine::Image>()->RaycastTarget = false;
    auto* preview = holder->AddComponent<NewItemPreview>();
    auto* panel = holder->CreateChild("Panel");
    // The preview sits on the holder and only its child panel is switched off, so the component
    // stays active and can hear about new levels.
    panel->SetActive(false);
    preview->panel = panel;
    preview->icon = panel->AddComponent<engine::Image>();
    preview->title = panel->CreateChild("Title")->AddComponent<engine::Text>();
    engine.StepFrames(1, 1.0 / 60);

    // The event also fires with false as its first argument, and then the panel must stay closed.
    // UpdateMaxOpenLevel takes the real path and raises the maximum from 0 to 2.
    MergeController::UnlockedNewLevel().Invoke(false, 2);
    EXPECT_FALSE(panel->ActiveSelf());
    MergeController::Instance().UpdateMaxOpenLevel(2);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->title->GetText(), "Stethoscope");
    engine::PointerEventData tap;
    preview->OnPointerClick(tap);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(preview->IsShown());

    // The icon is a component of the panel, so this destroys the panel and its title too. The
    // first event then finds no icon, logs it and unsubscribes, so the second one adds no line.
    engine::DestroyImmediate(&preview->icon->GetSceneObject());
    engine::LogCapture log;
    MergeController::UnlockedNewLevel().Invoke(true, 3);
    MergeController::UnlockedNewLevel().Invoke(true, 4);
    EXPECT_EQ(log.Count("UpdatePreview: 'new item preview' icon is null"), 1) << "it stops listening";
}

TEST_F(CountersTest, FinishedEffectsAreRemovedOrDeactivatedAndOthersLeftAlone) {
    // Returns a Ref rather than a raw pointer, because a Ref turns false once its object is
    // destroyed and the test has to ask exactly that.
    auto effect = [&](bool onlyDeactivate, bool withParticles) {
        auto* object = canvas->CreateChild("Effect");
        object->AddComponent<engine::UiRect>();
        if (withParticles) {
            auto* emitter = object->AddComponent<engine::ParticleEmitter>();
            emitter->MinLifetime = emitter->MaxLifetime = 0.3f;
        }
        object->AddComponent<AutoDestructVFX>()->OnlyDeactivate = onlyDeactivate;
        return engine::Ref<engine::SceneObject>(object);
    };
    auto destroyed = effect(false, true);
    auto deactivated = effect(true, true);
    auto plain = effect(false, false);
    // The two checks fall at 0.45 s and 1.05 s. Particles live 0.3 s, so the effects outlast their
    // particles for a while before they are dealt with.
    engine.StepSeconds(0.45, 1.0 / 60);
    EXPECT_TRUE(destroyed && deactivated->ActiveSelf()) << "alive at the first check";
    engine.StepSeconds(0.6, 1.0 / 60);
    EXPECT_FALSE(destroyed);
    // This must be an ASSERT, since the next line reaches through the Ref.
    ASSERT_TRUE(deactivated);
    EXPECT_FALSE(deactivated->ActiveSelf());
    EXPECT_TRUE(plain && plain->ActiveSelf()) << "no particle system: nothing to wait for";
}

} // namespace
} // namespace wildmend
