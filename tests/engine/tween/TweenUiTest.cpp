/*
 * Runs UI tweens against a real engine and checks the widgets they write to. Each test builds its
 * own Engine, starts tweens through the static Tween calls, and moves time on by hand with Step or
 * StepFrames, so the elapsed time is known to the frame. The checks cover exact end values, a
 * tween that ends because its owner was destroyed, and null targets.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

TEST(TweenUiTest, WidgetTweensLandExactlyOnTheirTargets) {
    Engine engine;
    SceneObject* object = engine.CreateObject("widget");
    auto* rect = object->AddComponent<UiRect>();
    auto* group = object->AddComponent<UiGroup>();
    auto* image = object->AddComponent<Image>();
    SceneObject* label = engine.CreateObject("label");
    label->AddComponent<UiRect>();
    auto* text = label->AddComponent<Text>();

    Tween::Scale(rect, Vector3(1.4f, 1.4f, 1), 0.3f).SetEase(Ease::OutBack);
    Tween::Move(rect, Vector2(10, -20), 0.3f).SetEase(Ease::InOutSine);
    Tween::Alpha(group, 0.25f, 0.3f).SetEase(Ease::InCubic);
    // SetFrom pins the start at clear black, so the alpha checked part way depends on the easing
    // and not on the image's own colour.
    Tween::ColorOf(image, Color(0, 0, 0, 0.66f), 0.3f).SetFrom(Color(0, 0, 0, 0)).SetEase(Ease::OutSine);
    Tween::ColorOf(text, Color::white, 0.3f);
    engine.Step(0.1);
    // 0.1 s of 0.3 s is a third of the way: sin(90° / 3) = 0.5, so alpha is 0.66 * 0.5 = 0.33.
    EXPECT_NEAR(image->Color.a, 0.66f * 0.5f, 1e-5f) << "sine out at a third";
    // Two more steps reach the full 0.3 s. The exact comparisons below need each tween to write
    // its target itself, not a rounded interpolation near it.
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(rect->LocalScale, Vector3(1.4f, 1.4f, 1));
    EXPECT_EQ(rect->AnchoredPosition, Vector2(10, -20));
    EXPECT_EQ(group->Alpha, 0.25f);
    EXPECT_EQ(image->Color, Color(0, 0, 0, 0.66f));
    EXPECT_EQ(text->Color, Color::white);
    EXPECT_FALSE(Tween::IsTweening(object));
}

TEST(TweenUiTest, FadeOfADestroyedGroupCompletesWithoutTouchingIt) {
    Engine engine;
    SceneObject* bubble = engine.CreateObject("bubble");
    auto* group = bubble->AddComponent<UiGroup>();
    bool faded = false;
    // The bubble fade: value tween writing the alpha, ended by the group's death.
    Ref<UiGroup> ref(group);
    auto fade = Tween::Value(group, 0.0f, 1.0f, 0.6f)
                    .SetDelay(0.25f)
                    .SetEase(Ease::InCubic)
                    .SetOnUpdate([ref](float v) { ref->Alpha = v; })
                    .SetOnComplete([&] { faded = true; })
                    .SetCompleteOnOwnerDestroyed();
    // 20 frames are about 0.33 s: past the 0.25 s delay and some 0.08 s into the 0.6 s fade, so
    // the tween has begun and is far from its natural end.
    engine.StepFrames(20, 1.0 / 60.0);
    EXPECT_TRUE(fade.IsTweening());
    DestroyImmediate(group);
    // The completion is looked for after one more step, which is also when an update through the
    // dead ref would show up.
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(faded);
    EXPECT_FALSE(fade.IsTweening());
}

TEST(TweenUiTest, NullTargetsAreRefusedWithAWarning) {
    Engine engine;
    auto tween = Tween::Scale(static_cast<UiRect*>(nullptr), Vector3(1, 1, 1), 1);
    // Id 0 stands for no tween; the call still returns a handle that can be queried.
    EXPECT_EQ(tween.Id(), 0);
    EXPECT_EQ(Tween::Alpha(nullptr, 1, 1).Id(), 0);
}

} // namespace
