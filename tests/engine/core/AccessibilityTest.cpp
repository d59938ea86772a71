// The engine's comfort settings: reduced motion makes scale and move tweens and
// animator motions rest in place on their usual timing while fades still run,
// and thins particle bursts; larger text draws every text a quarter larger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "../ui/DrawFixture.h"

using namespace engine;

namespace {

// Tests with short tweens count in these: 0.25 s is 15 frames, 0.3 s is 18.
constexpr double FRAME = 1.0 / 60.0;

// One kind of scale tween and the scale it should hold still at under reduced motion. Start is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct MotionCase {
    const char* Name;
    // Starts a scale tween on rect from 0.5 to 1.5 over 0.3 s.
    void (*Start)(UiRect* rect);
    // A one-way tween rests at its end value. A ping-pong loop and a punch come back to where they
    // began, so those rest at their start value.
    float Resting;
};

TEST(ReducedMotion, ScaleAndMoveTweensRestAtOnceAndEndOnTime) {
    const MotionCase cases[] = {
        {"one way, with a bounce", [](UiRect* r) { Tween::Scale(r, Vector3::one * 1.5f, 0.3f).SetFrom(Vector3::one * 0.5f).SetEase(Ease::OutBack); }, 1.5f},
        {"a breath that loops", [](UiRect* r) { Tween::Scale(r, Vector3::one * 1.5f, 0.3f).SetFrom(Vector3::one * 0.5f).SetLoopCount(-1).SetPingPong(true); }, 0.5f},
        {"a punch", [](UiRect* r) { Tween::Scale(r, Vector3::one * 1.5f, 0.3f).SetFrom(Vector3::one * 0.5f).SetEase(Ease::Punch); }, 0.5f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each setting gets a new engine, since the flag belongs to the engine. The run without
        // reduced motion proves that the tween would otherwise move.
        for (bool reduced : {false, true}) {
            Engine engine;
            engine.GetAccessibility().ReducedMotion = reduced;
            auto* rect = engine.CreateObject("Badge")->AddComponent<UiRect>();
            c.Start(rect);
            std::vector<float> seen;
            // 12 frames are 0.2 s, which ends inside the 0.3 s tween, so holding still here is not
            // just the tween being over.
            for (int i = 0; i < 12; ++i) {
                engine.Step(FRAME);
                seen.push_back(rect->LocalScale.x);
            }
            // Compares with the second frame and leaves out the first, so the step in which the
            // tween takes hold does not count as motion.
            const bool moved = std::any_of(seen.begin() + 1, seen.end(), [&](float s) { return s != seen[1]; });
            EXPECT_EQ(moved, !reduced) << "reduced " << reduced;
            if (reduced) {
                EXPECT_FLOAT_EQ(seen[1], c.Resting);
            }
        }
    }

    // The end and its callbacks keep their frame; a move lands where it goes; a fade still fades.
    int64_t endedAt[2] = {-1, -1};
    for (bool reduced : {false, true}) {
        Engine engine;
        engine.GetAccessibility().ReducedMotion = reduced;
        SceneObject* object = engine.CreateObject("Popup");
        auto* rect = object->AddComponent<UiRect>();
        auto* group = object->AddComponent<UiGroup>();
        int64_t ended = -1;
        Tween::Move(rect, {100, 0}, 0.25f).SetEase(Ease::OutBack).SetOnComplete([&] { ended = Time::FrameCount(); });
        Tween::Alpha(group, 0.0f, 0.25f).SetFrom(1.0f);
        engine.Step(FRAME);
        engine.Step(FRAME);
        // Two frames into a 15-frame move, the popup is already at its goal under reduced motion
        // and still on its way otherwise.
        EXPECT_EQ(rect->AnchoredPosition.x == 100.0f, reduced) << "reduced " << reduced;
        EXPECT_GT(group->Alpha, 0.5f);
        EXPECT_LT(group->Alpha, 1.0f) << "fading either way";
        engine.StepSeconds(0.5, FRAME);
        endedAt[reduced] = ended;
        EXPECT_EQ(rect->AnchoredPosition, Vector2(100, 0));
    }
    // Rules out both runs ending at once, which would satisfy the comparison below without the
    // usual timing being kept.
    EXPECT_GT(endedAt[0], 10);
    EXPECT_EQ(endedAt[1], endedAt[0]) << "on the same frame";
}

// Checks the pose on every frame after the triggers, so a scale-up or hop that shows for a single
// frame is caught. The states still change: the popup ends in Open with its content active.
TEST(ReducedMotion, AnimatorPopupsAndHopsShowTheirRestingPose) {
    Engine engine;
    engine.GetAccessibility().ReducedMotion = true;
    SceneObject* holder = engine.CreateObject("Holder");
    holder->AddComponent<UiRect>();
    SceneObject* content = holder->CreateChild("Content");
    auto* window = content->AddComponent<UiRect>();
    content->AddComponent<UiGroup>();
    auto* popup = holder->AddComponent<Animator>(AnimatorPresets::Popup("Content"));
    SceneObject* animal = engine.CreateObject("Animal");
    auto* body = animal->AddComponent<UiRect>();
    body->AnchoredPosition = {100, 200};
    auto* hop = animal->AddComponent<Animator>(AnimatorPresets::Jump());
    // One frame runs before the triggers are set, so both animators are past their start when they
    // arrive.
    engine.Step(FRAME);
    popup->SetTrigger("Open");
    hop->SetTrigger("Jump");
    for (int i = 0; i < 20; ++i) {
        engine.Step(FRAME);
        EXPECT_EQ(window->LocalScale, Vector3::one) << "frame " << i << ": no scale-up, no bounce";
        EXPECT_EQ(body->AnchoredPosition, Vector2(100, 200)) << "frame " << i << ": no hop";
        EXPECT_EQ(body->LocalScale, Vector3::one) << "frame " << i << ": no squash";
    }
    EXPECT_TRUE(popup->IsInState("Open")) << "on its usual time";
    EXPECT_TRUE(content->ActiveSelf());
}

TEST(ReducedMotion, BurstsAndStreamsOfParticlesAreThinned) {
    for (bool reduced : {false, true}) {
        Engine engine;
        engine.GetAccessibility().ReducedMotion = reduced;
        ParticleEmitter* emitter;
        {
            // The emitter starts when this scope closes, so the burst uses the fields set below
            // and not their defaults.
            ConstructionScope scope;
            SceneObject* object = engine.CreateObject("Sparkles");
            object->AddComponent<UiRect>();
            emitter = object->AddComponent<ParticleEmitter>();
            emitter->Count = 20;
            // Far longer than the second simulated below, so no particle dies and the count is
            // simply all that were emitted.
            emitter->MinLifetime = emitter->MaxLifetime = 10;
            emitter->EmissionRate = 40;
            emitter->EmissionDuration = 1;
        }
        // Reduced motion keeps a quarter: 20 becomes 5.
        EXPECT_EQ(emitter->ParticleCount(), reduced ? 5 : 20);
        engine.StepSeconds(1.0, 0.01);
        // The stream adds 40 in its one second, or 10 when thinned, giving 20 + 40 = 60 or 5 + 10
        // = 15. The tolerance of 1 allows for a particle falling just on either side of the last
        // step.
        EXPECT_NEAR(emitter->ParticleCount(), reduced ? 15 : 60, 1) << "reduced " << reduced;
    }
    // A single spark still shows.
    Engine engine;
    engine.GetAccessibility().ReducedMotion = true;
    ConstructionScope scope;
    SceneObject* object = engine.CreateObject("Spark");
    object->AddComponent<UiRect>();
    auto* emitter = object->AddComponent<ParticleEmitter>();
    emitter->PlayOnEnable = false;
    // A quarter of one particle would come to none, so the thinning has to leave at least one.
    emitter->Count = 1;
    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 1);
}

// Measures the same Text before and after the setting changes, with no frame in between and
// nothing set on the text again. The size therefore has to follow the engine's setting at the next
// measurement.
TEST(LargerText, EveryTextIsLaidOutAQuarterLargerAtOnce) {
    engine::testing::DrawFixture draw;
    SceneObject* object = draw.Box("Label", {0, 0}, {1000, 200});
    auto* text = object->AddComponent<Text>();
    text->SetText("Animal rescue");
    text->FontSize = 44;
    const Vector2 normal = text->PreferredSize();
    // Keeps the ratio below from dividing by zero if no font was loaded.
    ASSERT_GT(normal.x, 0);
    draw.engine.GetAccessibility().TextScale = Accessibility::LARGER_TEXT_SCALE;
    const Vector2 larger = text->PreferredSize();
    // Compares ratios, not sizes, so the check does not depend on the font's own measures. The
    // margin of 0.05 leaves room for rounding in the layout.
    EXPECT_NEAR(larger.x / normal.x, 1.25f, 0.05f);
    EXPECT_NEAR(larger.y / normal.y, 1.25f, 0.05f);
}

} // namespace
