/*
 * Drives tweens by stepping an engine by hand and checks when they start, what values they report
 * and when they complete. A tween is made through the static Tween calls, set up by chained
 * setters and advanced only by later engine steps, where its callbacks fill a Recorder. The tests
 * also cover the ways a tween ends early: cancelling by id, by owner or from inside a callback,
 * and the death of its owner. Frame numbers can be compared exactly because each test has a fresh
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene3d/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

// Records what a tween reports, frame by frame.
struct Recorder {
    std::vector<float> values;
    std::vector<int64_t> updateFrames;
    int starts = 0;
    int completes = 0;
    // Stays at -1 until a completion is seen.
    int64_t completeFrame = -1;

    // Installs the three callbacks and hands the tween back for further chaining. The callbacks
    // hold this Recorder's address, so it must stay in place for as long as the tween can run.
    // Callers may ignore the result, as copies of a handle refer to the same tween.
    template <class B> B Attach(B b) {
        b.SetOnStart([this] { ++starts; })
            .SetOnUpdate([this](float v) {
                values.push_back(v);
                updateFrames.push_back(Time::FrameCount());
            })
            .SetOnComplete([this] {
                ++completes;
                completeFrame = Time::FrameCount();
            });
        return b;
    }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Recorder rec;
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A fatal check leaves only this helper, not the calling test, but it keeps the loop from
    // reading past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "step " << i;
}

TEST_F(TweenTest, DelayThenDurationCompletesOnTheExactFrame) {
    // With steps of 0.1 s, frame 1 waits, frame 2 uses up the delay and reports 0, and frames 3 to
    // 7 advance by 0.1 / 0.5 = 0.2 each. Completion therefore falls on frame 7.
    auto tween = Tween::Value(nullptr, 0.0f, 1.0f, 0.5f).SetDelay(0.2f);
    rec.Attach(tween);
    engine.Step(0.1);
    EXPECT_EQ(rec.starts, 0) << "still waiting";
    EXPECT_TRUE(rec.values.empty());
    engine.Step(0.1);
    EXPECT_EQ(rec.starts, 1) << "starts when the delay has passed";
    engine.StepFrames(4, 0.1);
    EXPECT_EQ(rec.completes, 0);
    EXPECT_TRUE(tween.IsTweening());
    engine.Step(0.1);
    ExpectValues(rec.values, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    EXPECT_EQ(rec.values.back(), 1.0f) << "the end value is exact";
    EXPECT_EQ(rec.completes, 1);
    EXPECT_EQ(rec.completeFrame, 7);
    EXPECT_FALSE(tween.IsTweening());
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(rec.completes, 1);
    EXPECT_EQ(rec.values.size(), 6u);
}

// 1/60 has no exact binary form, so a plain running sum may stop just short of 0.5. The tween must
// still end on frame 30, neither one frame early nor one late.
TEST_F(TweenTest, SixtiethFramesDoNotDriftPastTheEnd) {
    rec.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 0.5f));
    engine.StepFrames(29, 1.0 / 60.0);
    EXPECT_EQ(rec.completes, 0);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(rec.completes, 1) << "30 frames of 1/60 s make 0.5 s";
}

TEST_F(TweenTest, StartsAdvancingOnTheFrameAfterItWasMade) {
    // Frames that ran before the tween existed must not count towards it: made after frame 3, it
    // first moves on frame 4 by 0.1 / 0.3 of the way.
    engine.StepFrames(3, 0.1);
    rec.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 0.3f).SetEase(Ease::Linear));
    engine.StepFrames(3, 0.1);
    ExpectValues(rec.values, {1.0f / 3, 2.0f / 3, 1.0f});
    EXPECT_EQ(rec.updateFrames.front(), 4);
    EXPECT_EQ(rec.completeFrame, 6);
}

TEST_F(TweenTest, OneLongFrameJumpsToTheEndAndCompletes) {
    rec.Attach(Tween::Value(nullptr, 2.0f, 5.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::OutBack));
    // Ten seconds cover the delay and the duration at once. Start, a single update with the end
    // value and completion all fall in this frame, with no catch-up steps along the curve.
    engine.Step(10.0);
    EXPECT_EQ(rec.starts, 1);
    ExpectValues(rec.values, {5.0f});
    EXPECT_EQ(rec.completes, 1);
    EXPECT_EQ(rec.completeFrame, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesNextStepWithTheEndValue) {
    rec.Attach(Tween::Value(nullptr, 0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(rec.values.empty()) << "nothing happens at once";
    engine.Step(0.016);
    ExpectValues(rec.values, {3.0f});
    EXPECT_EQ(rec.completes, 1);
    Recorder bad;
    // A NaN duration acts like zero; otherwise progress would be NaN and the tween might not end.
    bad.Attach(Tween::Value(nullptr, 0.0f, 3.0f, NAN));
    engine.Step(0.016);
    ExpectValues(bad.values, {3.0f});
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    Recorder game;
    game.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 0.2f));
    // Real time needs 0.1 s of delay plus 0.2 s of running, exactly the three paused frames below.
    rec.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 0.2f).SetIgnoreTimeScale(true).SetDelay(0.1f));
    Time::SetTimeScale(0.0f);
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(rec.completes, 1);
    EXPECT_EQ(game.completes, 0);
    // The paused tween may report its start value or nothing at all, but it may not move.
    for (float v : game.values)
        EXPECT_EQ(v, 0.0f) << "game-time tween stands still";
    Time::SetTimeScale(1.0f);
    // Two frames of 0.1 s fill the whole duration, so none of the paused time was counted.
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(game.completes, 1);
}

TEST_F(TweenTest, CancelByIdWithAndWithoutCompletion) {
    auto quiet = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);
    rec.Attach(quiet);
    Recorder loud;
    auto told = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);
    loud.Attach(told);
    engine.Step(0.1);
    Tween::Cancel(quiet.Id());
    // The second argument asks for the completion callback, which runs inside this call and not on
    // the next step.
    Tween::Cancel(told.Id(), true);
    EXPECT_EQ(rec.completes, 0);
    EXPECT_EQ(loud.completes, 1) << "completion runs at once";
    EXPECT_FALSE(Tween::IsTweening(quiet.Id()));
    EXPECT_FALSE(Tween::IsTweening(told.Id()));
    engine.StepFrames(20, 0.1);
    // The only value is from the step before the cancel; the 20 later frames add none.
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(loud.completes, 1);
    Tween::Cancel(told.Id(), true);
    EXPECT_EQ(loud.completes, 1) << "a finished tween cannot complete twice";
    // Zero and an unknown id are accepted and do nothing.
    Tween::Cancel(0);
    Tween::Cancel(123456789);
}

TEST_F(TweenTest, IdsAreUniqueAndNeverReused) {
    int a = Tween::Value(nullptr, 0.0f, 1.0f, 0.0f).Id();
    engine.Step(0.1);
    int b = Tween::Value(nullptr, 0.0f, 1.0f, 0.0f).Id();
    EXPECT_NE(a, 0);
    EXPECT_GT(b, a);
    // Numbering carries on across engines, so an old id cannot match a tween in a newer engine.
    Engine other;
    int c = Tween::Value(nullptr, 0.0f, 1.0f, 0.0f).Id();
    EXPECT_GT(c, b);
}

TEST_F(TweenTest, OwnerDestroyedStopsTheTweenAndCompletesOnlyWhenAsked) {
    SceneObject* owner = engine.CreateObject("owner");
    auto plain = Tween::Value(owner, 0.0f, 1.0f, 1.0f);
    rec.Attach(plain);
    Recorder asked;
    auto flagged = Tween::Value(owner, 0.0f, 1.0f, 1.0f);
    // Attach returns the tween itself, so the flag can still be chained on after the recorder.
    asked.Attach(flagged).SetCompleteOnOwnerDestroyed(true);
    engine.Step(0.1);
    EXPECT_TRUE(Tween::IsTweening(owner));
    DestroyImmediate(owner);
    EXPECT_FALSE(plain.IsTweening());
    EXPECT_FALSE(flagged.IsTweening());
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(rec.values.size(), 1u);
    // One value but one completion: when the owner dies, the completion callback runs without a
    // final update to the end value.
    EXPECT_EQ(asked.values.size(), 1u) << "nothing is written after the owner died";
    EXPECT_EQ(rec.completes, 0);
    EXPECT_EQ(asked.completes, 1);
}

TEST_F(TweenTest, PropertyTweenNeverTouchesADeadTarget) {
    SceneObject* object = engine.CreateObject("cube");
    auto* transform = object->AddComponent<Transform>();
    int completes = 0;
    Tween::Scale(transform, Vector3(3, 3, 3), 2.0f).SetOnComplete([&] { ++completes; });
    engine.Step(0.5);
    // A quarter of the way from 1 to 3 is 1.5.
    EXPECT_NEAR(transform->LocalScale().x, 1.5f, 1e-5f);
    Destroy(object); // deferred: gone at the end of this frame
    // These 1.5 s would bring the tween to its full 2 s, so the missing completion shows that it
    // was dropped with its target and not merely unfinished.
    engine.StepFrames(3, 0.5);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(engine.GetSystem<TweenSystem>()->ActiveCount(), 0);
}

TEST_F(TweenTest, PropertyTweenStartsFromTheValueAtItsStart) {
    auto* transform = engine.CreateObject("cube")->AddComponent<Transform>();
    Tween::Scale(transform, Vector3(3, 3, 3), 0.2f).SetDelay(0.1f);
    // The start value is read when the delay ends, not when the tween is made. It therefore runs
    // from 2 to 3 and is at 2.5 halfway; starting from the original 1 would give 2.
    transform->SetLocalScale(Vector3(1, 1, 1) * 2.0f); // changed while the tween waits
    engine.Step(0.1);
    EXPECT_EQ(transform->LocalScale(), Vector3(2, 2, 2));
    engine.Step(0.1);
    EXPECT_NEAR(transform->LocalScale().x, 2.5f, 1e-5f);
    engine.Step(0.1);
    EXPECT_EQ(transform->LocalScale(), Vector3(3, 3, 3));

    // An explicit start replaces the current position: halfway from -1 to 1 is 0.
    Tween::MoveLocal(transform, Vector3(1, 0, 0), 0.2f).SetFrom(Vector3(-1, 0, 0));
    engine.Step(0.1);
    EXPECT_TRUE(Vector3::Approximately(transform->LocalPosition(), Vector3(0, 0, 0)));
}

TEST_F(TweenTest, PunchReturnsToItsStart) {
    auto* transform = engine.CreateObject("cube")->AddComponent<Transform>();
    Tween::Scale(transform, Vector3(1.05f, 1.1f, 1.0f), 0.5f).SetEase(Ease::Punch);
    float peak = 0;
    // Thirty frames of 1/60 s are the full 0.5 s. The scale nears its target of 1.1 on the way and
    // must be back at exactly 1 at the end.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0 / 60.0);
        peak = std::fmax(peak, transform->LocalScale().y);
    }
    EXPECT_GT(peak, 1.08f);
    EXPECT_EQ(transform->LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(Tween::IsTweening(transform));
}

TEST_F(TweenTest, IsTweeningAndCancelAllByObjectOrItsComponent) {
    SceneObject* object = engine.CreateObject("cube");
    auto* transform = object->AddComponent<Transform>();
    SceneObject* bystander = engine.CreateObject("other");
    Tween::Scale(transform, Vector3(2, 2, 2), 1.0f);
    auto kept = Tween::Value(bystander, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(transform));
    // The tween was made on the component, yet its object finds it too, so cancelling by object
    // also reaches tweens on its components.
    EXPECT_TRUE(Tween::IsTweening(object));
    EXPECT_FALSE(Tween::IsTweening(nullptr));
    // The result is the number cancelled; the bystander's tween is not among them.
    EXPECT_EQ(Tween::CancelAll(object), 1);
    EXPECT_FALSE(Tween::IsTweening(object));
    EXPECT_TRUE(kept.IsTweening());
}

TEST_F(TweenTest, CompletionMayStartAndCancelTweens) {
    Recorder started, victim;
    auto doomed = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);
    victim.Attach(doomed);
    std::vector<int> extra;
    // This tween ends in the first step, so its callback changes the tween list while the system
    // is going through it.
    Tween::Value(nullptr, 0.0f, 1.0f, 0.1f).SetOnComplete([&] {
        started.Attach(Tween::Value(nullptr, 10.0f, 20.0f, 0.2f));
        Tween::Cancel(doomed.Id(), true);
        // Enough new tweens to make the system's list grow while it is walked.
        for (int i = 0; i < 200; ++i)
            extra.push_back(Tween::Value(nullptr, 0.0f, 1.0f, 0.1f).Id());
    });
    engine.Step(0.1);
    EXPECT_EQ(victim.completes, 1);
    EXPECT_TRUE(started.values.empty()) << "a tween made during the walk waits for the next frame";
    engine.Step(0.1);
    // One step of 0.1 s out of 0.2 s puts it halfway from 10 to 20, so the frame in which it was
    // made gave it no progress.
    ExpectValues(started.values, {15.0f});
    for (int id : extra)
        EXPECT_FALSE(Tween::IsTweening(id));
    engine.Step(0.1);
    EXPECT_EQ(started.completes, 1);
    // The victim was made first, so it had its one update in the first frame before it was
    // cancelled; completing it added no value.
    EXPECT_EQ(victim.values.size(), 1u);
}

TEST_F(TweenTest, CallbacksMayCancelTheirOwnTweenAndLaterOnes) {
    TweenHandle self, later;
    auto first = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);
    Recorder laterRec;
    later = laterRec.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 1.0f));
    // This replaces the recorder's own update callback, so the value has to be pushed here by
    // hand. The callback refers to both handles, which is why self may be filled in afterwards, as
    // long as that happens before the first step.
    rec.Attach(first).SetOnUpdate([&](float v) {
        rec.values.push_back(v);
        Tween::Cancel(self.Id());
        Tween::Cancel(later.Id());
    });
    self = first;
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(rec.completes, 0);
    // Tweens advance in the order they were made, so the later one is cancelled before its turn in
    // the very same frame.
    EXPECT_TRUE(laterRec.values.empty());
}

TEST_F(TweenTest, LoopsAndPingPong) {
    // The count is of single passes: two passes with ping-pong are one way out and one way back,
    // 0.4 s in all. The fifth step must add nothing.
    rec.Attach(Tween::Value(nullptr, 0.0f, 1.0f, 0.2f).SetLoopCount(2).SetPingPong());
    engine.StepFrames(5, 0.1);
    ExpectValues(rec.values, {0.5f, 1.0f, 0.5f, 0.0f});
    EXPECT_EQ(rec.completes, 1);

    Recorder forever;
    // A count of -1 repeats without end.
    auto endless = Tween::Value(nullptr, 0.0f, 1.0f, 0.2f).SetLoopCount(-1);
    forever.Attach(endless);
    engine.Step(1000.05); // a huge frame skips whole cycles instead of looping through them
    ASSERT_EQ(forever.values.size(), 1u);
    // 1000.05 s leaves 0.05 s after whole cycles of 0.2 s, which is a quarter of a pass. The loose
    // tolerance allows for the rounding of so large a time.
    EXPECT_NEAR(forever.values[0], 0.25f, 1e-2f);
    EXPECT_TRUE(endless.IsTweening());
}

TEST_F(TweenTest, VectorAndColourValues) {
    std::vector<Vector3> points;
    std::vector<Color> colours;
    Tween::Value(nullptr, Vector3(0, 0, 0), Vector3(2, 4, 6), 0.2f).SetOnUpdate([&](Vector3 v) {
        points.push_back(v);
    });
    Tween::Value(nullptr, Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.2f).SetOnUpdate([&](Color c) {
        colours.push_back(c);
    });
    engine.StepFrames(2, 0.1);
    ASSERT_EQ(points.size(), 2u);
    // Components are blended separately, so halfway to (2, 4, 6) is (1, 2, 3); for colours the
    // alpha is blended as well.
    EXPECT_TRUE(Vector3::Approximately(points[0], Vector3(1, 2, 3)));
    EXPECT_EQ(points[1], Vector3(2, 4, 6));
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_TRUE(Color::Approximately(colours[0], Color(0.5f, 0.25f, 0, 0.5f)));
    EXPECT_EQ(colours[1], Color(1, 0.5f, 0, 1));
}

// Uses plain TEST because the fixture would create an engine. Without one, Value returns a handle
// with id 0, on which the setters, the query and a completing cancel must all be harmless.
TEST(TweenNoEngineTest, WithoutAnEngineNothingRunsAndNothingCrashes) {
    auto tween = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).SetDelay(1).SetOnComplete([] {});
    EXPECT_EQ(tween.Id(), 0);
    EXPECT_FALSE(tween.IsTweening());
    tween.Cancel(true);
}

} // namespace
