/*
 * Drives animators frame by frame and checks which state they are in and what their tracks have
 * written to the scene. A test describes states, transitions and tracks in a controller, gives it
 * to an animator on an object, then sets parameters and steps the engine. The first step enters
 * the default state at time 0, and later steps advance that time and evaluate the transitions.
 * Expected times therefore count from the entry frame: with steps of 0.1, the third step stands at
 * 0.2. The controller holds the description and can be shared, while the current state, its time
 * and the parameters belong to the animator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Transform.h"

using namespace engine;

namespace {

static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
// The hash is an int, so the upper half of the 32-bit range turns negative: 0xE40C292C is
// 3826002220 unsigned and -468965076 here. Being a static_assert, a changed hash stops the build.
static_assert(Animator::StringToHash("a") == static_cast<int>(0xE40C292Cu), "FNV-1a 32");

// A holder that carries the animator and a child named Panel for the tracks to move. The tests
// find out what was entered, and in which order, from the shared list of names.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = engine.CreateObject("holder");
        panel = holder->CreateChild("Panel");
        panelTransform = panel->AddComponent<Transform>();
    }

    // Nothing is entered here. The default state waits for the next step, so a test can still set
    // parameters or listen for log lines first.
    Animator* Make(std::shared_ptr<AnimatorController> controller) {
        auto* animator = holder->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }

    // A state that records how often it was entered.
    AnimatorState& Counted(AnimatorController& c, const std::string& name) {
        // Returns the state itself, so a test can go on adding tracks to it. The name is copied
        // into the action, which runs long after this call.
        return c.AddState(name).WhenEntered([this, name](Animator&) { entered.push_back(name); });
    }

    Engine engine;
    // Borrowed pointers: the engine owns the objects, and a test that destroys one must not use
    // its pointer again.
    SceneObject* holder = nullptr;
    SceneObject* panel = nullptr;
    Transform* panelTransform = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, HashesAreDistinctForTheGameNames) {
    const char* names[] = {"Open", "Close", "Cancel", "Jump", "State", "Enter", "Exit", "Out", "Show"};
    // Compares the texts and not the pointers. Nine names give 72 ordered pairs, each pair of
    // names being seen from both sides.
    for (const char* a : names)
        for (const char* b : names)
            if (std::string(a) != b) {
                EXPECT_NE(Animator::StringToHash(a), Animator::StringToHash(b)) << a << b;
            }
}

TEST_F(AnimatorTest, DefaultStateIsEnteredOnTheFirstFrame) {
    auto c = std::make_shared<AnimatorController>("c");
    Counted(*c, "A");
    Counted(*c, "B");
    // B is added second, so it can be entered first only because it was named as the default.
    c->SetDefaultState("B");
    auto* animator = Make(c);
    EXPECT_EQ(animator->CurrentStateName(), "");
    engine.Step(0.1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    EXPECT_EQ(entered, std::vector<std::string>{"B"});
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    auto c = std::make_shared<AnimatorController>("c");
    Counted(*c, "A");
    Counted(*c, "B");
    c->AddTransition("A", "B").WhenTrigger("Go");
    c->AddTransition("B", "A").WhenTrigger("Back");
    auto* animator = Make(c);
    engine.Step(0.1);
    animator->SetTrigger("Go");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    // With the trigger used up and Back not set, further frames change nothing. A trigger that
    // stayed set would not show in the state here, hence the separate check above.
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(entered, (std::vector<std::string>{"A", "B"})) << "fires once";

    // A trigger with no transition out of the current state waits until one uses it.
    animator->SetTrigger(Animator::StringToHash("Go"));
    engine.StepFrames(2, 0.1);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    animator->SetTrigger("Back");
    // One transition is taken per step. Back leads to A in this frame, and the Go still waiting
    // from before leads on to B in the next.
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInState("A"));
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInState("B")) << "the waiting trigger fires from A";
    animator->SetTrigger("Back");
    // Withdrawn before a step could see it, so the transition to A never fires.
    animator->ResetTrigger("Back");
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInState("B"));
}

TEST_F(AnimatorTest, BoolIntAndFloatConditions) {
    using M = AnimatorConditionMode;
    // One condition on the way from A to B, the values set beforehand, and whether the transition
    // is then taken.
    struct Case {
        const char* what;
        std::function<void(AnimatorTransition&)> condition;
        std::function<void(Animator&)> set;
        bool fires;
    };
    // A parameter that was never set counts as false, so the case that wants false fires with
    // nothing set. Greater is strict: 2 against 2 does not fire. Two conditions on one transition
    // must both hold, so a true bool with the integer still unset is not enough.
    const std::vector<Case> cases = {
        {"bool true", [](auto& t) { t.WhenBool("b", true); }, [](Animator& a) { a.SetBool("b", true); },
         true},
        {"bool true unset", [](auto& t) { t.WhenBool("b", true); }, [](Animator&) {}, false},
        {"bool false", [](auto& t) { t.WhenBool("b", false); }, [](Animator&) {}, true},
        {"bool false set", [](auto& t) { t.WhenBool("b", false); }, [](Animator& a) { a.SetBool("b", true); },
         false},
        {"int equals", [](auto& t) { t.WhenIntEquals("i", 2); }, [](Animator& a) { a.SetInteger("i", 2); },
         true},
        {"int equals other", [](auto& t) { t.WhenIntEquals("i", 2); },
         [](Animator& a) { a.SetInteger("i", 3); }, false},
        {"int not equal", [](auto& t) { t.WhenInt("i", M::NotEqual, 2); },
         [](Animator& a) { a.SetInteger("i", 3); }, true},
        {"int greater", [](auto& t) { t.WhenInt("i", M::Greater, 2); },
         [](Animator& a) { a.SetInteger("i", 3); }, true},
        {"int greater equal", [](auto& t) { t.WhenInt("i", M::Greater, 2); },
         [](Animator& a) { a.SetInteger("i", 2); }, false},
        {"int less", [](auto& t) { t.WhenInt("i", M::Less, 0); }, [](Animator& a) { a.SetInteger("i", -1); },
         true},
        {"float greater", [](auto& t) { t.WhenFloat("f", M::Greater, 0.5f); },
         [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {"float less", [](auto& t) { t.WhenFloat("f", M::Less, 0.5f); },
         [](Animator& a) { a.SetFloat("f", 0.6f); }, false},
        {"both must hold", [](auto& t) { t.WhenBool("b", true).WhenIntEquals("i", 1); },
         [](Animator& a) { a.SetBool("b", true); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto c = std::make_shared<AnimatorController>("c");
        c->AddState("A");
        c->AddState("B");
        // The transition is owned by the controller and filled in through the reference, before
        // the animator gets to see it.
        test.condition(c->AddTransition("A", "B"));
        SceneObject* object = engine.CreateObject("o");
        auto* animator = object->AddComponent<Animator>(c);
        test.set(*animator);
        // The first frame enters A, the first state added, and the second is there for the
        // transition.
        engine.StepFrames(2, 0.1);
        EXPECT_EQ(animator->IsInState("B"), test.fires);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsOnAnIntegerDoNotReenterTheirState) {
    // The card pattern: looks chosen by "State".
    auto c = std::make_shared<AnimatorController>("card");
    Counted(*c, "Idle");
    Counted(*c, "Locked");
    Counted(*c, "Ready");
    // An integer never set is 0, so this condition already holds on the first frames. Idle is
    // nevertheless entered just once.
    c->AddAnyStateTransition("Idle").WhenIntEquals("State", 0);
    c->AddAnyStateTransition("Locked").WhenIntEquals("State", 1);
    c->AddAnyStateTransition("Ready").WhenIntEquals("State", 2);
    auto* animator = Make(c);
    engine.Step(0.1);
    const int state = Animator::StringToHash("State");
    animator->SetInteger(state, 2);
    // The condition for Ready stays true in all five frames. If a state could be re-entered from
    // itself, the list at the end would hold Ready several times.
    engine.StepFrames(5, 0.1);
    EXPECT_TRUE(animator->IsInState("Ready"));
    // Set through the hash and read by name: both reach the same parameter.
    EXPECT_EQ(animator->GetInteger("State"), 2);
    animator->SetInteger("State", 1);
    engine.StepFrames(5, 0.1);
    EXPECT_TRUE(animator->IsInState("Locked"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Ready", "Locked"}));
}

TEST_F(AnimatorTest, AnyStateTransitionMayRestartItsStateWhenAllowed) {
    auto c = std::make_shared<AnimatorController>("c");
    Counted(*c, "Idle");
    Counted(*c, "Hit");
    // Here re-entering is wanted, so a second hit restarts the state while it is still current.
    c->AddAnyStateTransition("Hit").WhenTrigger("Hit").AllowSelf();
    auto* animator = Make(c);
    engine.Step(0.1);
    for (int i = 0; i < 3; ++i) {
        // One trigger and one step per round, so each entry in the list belongs to one trigger.
        animator->SetTrigger("Hit");
        engine.Step(0.1);
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Hit", "Hit", "Hit"}));
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheAnimationsHaveFinished) {
    auto c = std::make_shared<AnimatorController>("c");
    // The last key gives the state its length of 0.3 seconds, which is what the exit-time
    // transition waits for.
    c->AddState("Grow").Add(AnimTrack::Scale("Panel", {{0, {1, 1, 1}}, {0.3f, {2, 2, 2}}}));
    Counted(*c, "Done");
    c->AddTransition("Grow", "Done").AtExitTime();
    auto* animator = Make(c);
    engine.Step(0.1); // enters Grow at time 0
    EXPECT_TRUE(animator->IsPlaying());
    engine.StepFrames(2, 0.1);
    EXPECT_TRUE(animator->IsInState("Grow"));
    // Two steps after the entry the time is 0.2, two thirds of the way from 1 to 2.
    EXPECT_NEAR(panelTransform->LocalScale().x, 1.0f + 2.0f / 3.0f, 1e-5f);
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInState("Done"));
    // Compared exactly, because adding 0.1 three times need not give 0.3 to the last bit. The last
    // key must be written as it stands, and on the same frame that leaves for Done.
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(2, 2, 2)) << "the end value is exact";
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, TracksEaseBetweenKeysAndOffsetsStartFromTheEntryPosition) {
    // A start away from the origin, so that an offset taken as an absolute position would be
    // noticed.
    panelTransform->SetLocalPosition(Vector3(5, 1, 0));
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Idle");
    // Both tracks run on the same state time. The easing named at a key shapes the stretch that
    // leads up to that key.
    c->AddState("Move")
        .Add(AnimTrack::Offset("Panel",
                               {{0, {0, 0, 0}}, {0.2f, {0, 10, 0}, Ease::InQuad}, {0.4f, {4, 10, 0}}}))
        .Add(AnimTrack::Scale(panel, {{0.2f, {1, 1, 1}}, {0.4f, {0, 0, 0}, Ease::OutCubic}}));
    c->AddTransition("Idle", "Move").WhenTrigger("Go");
    auto* animator = Make(c);
    engine.Step(0.1);
    animator->SetTrigger("Go");
    engine.Step(0.1);
    // The step that takes the transition enters Move at time 0, where the offset is still zero.
    EXPECT_EQ(panelTransform->LocalPosition(), Vector3(5, 1, 0));
    engine.Step(0.1);
    // At 0.1 the first stretch is half done. InQuad makes that 0.5 * 0.5 = 0.25, and a quarter of
    // 10 is 2.5 above the start.
    EXPECT_TRUE(Vector3::Approximately(panelTransform->LocalPosition(), Vector3(5, 1 + 2.5f, 0), 1e-4f));
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(1, 1, 1)) << "holds the first key before it";
    engine.Step(0.1);
    engine.Step(0.1);
    // At 0.3 the scale is halfway from 1 to 0. OutCubic gives 1 - 0.5 * 0.5 * 0.5 = 0.875 of the
    // way, which leaves 0.125.
    EXPECT_TRUE(Vector3::Approximately(panelTransform->LocalScale(), Vector3(0.125f, 0.125f, 0.125f), 1e-4f));
    engine.Step(0.1);
    // The last offset added to the start: 5 + 4 = 9 and 1 + 10 = 11.
    EXPECT_EQ(panelTransform->LocalPosition(), Vector3(9, 11, 0));
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(0, 0, 0));
    // Once finished the animator leaves the property to others.
    panelTransform->SetLocalScale(Vector3(3, 3, 3));
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(3, 3, 3));
}

TEST_F(AnimatorTest, ActivationAtATimeAndAtTheEnd) {
    SceneObject* badge = holder->CreateChild("Badge");
    auto c = std::make_shared<AnimatorController>("c");
    // A switch without a time acts when the state finishes, here at 0.3, so the panel shrinks
    // before it disappears. The badge goes off at 0.1 and on again at 0.2, well within the state.
    c->AddState("Hide")
        .Add(AnimTrack::Scale("Panel", {{0, {1, 1, 1}}, {0.3f, {0, 0, 0}}}))
        .Add(AnimTrack::Activate("Panel", false))
        .Add(AnimTrack::Activate("Badge", false, 0.1f).Then(0.2f, true));
    auto* animator = Make(c);
    (void)animator;
    engine.Step(0.1); // entry
    EXPECT_TRUE(badge->ActiveSelf());
    engine.Step(0.1);
    EXPECT_FALSE(badge->ActiveSelf());
    engine.Step(0.1);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    engine.Step(0.1);
    EXPECT_FALSE(panel->ActiveSelf()) << "deactivated on the frame the state finishes";
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsSwitchesEvenAcrossALongFrame) {
    // The blink pattern: the closed-eyes picture shows briefly once a cycle.
    SceneObject* blink = holder->CreateChild("Blink");
    blink->SetActive(false);
    auto c = std::make_shared<AnimatorController>("c");
    // The last switch changes nothing, as the picture is already hidden since 1.2. It is there to
    // stretch the cycle to 2 seconds.
    c->AddState("Idle").SetLoop().Add(
        AnimTrack::Activate("Blink", true, 1.0f).Then(1.2f, false).Then(2.0f, false));
    Make(c);
    engine.Step(0.1);
    std::vector<bool> seen;
    for (int i = 0; i < 30; ++i) {
        engine.Step(0.1);
        seen.push_back(blink->ActiveSelf());
    }
    // Frames reach times 0.1 .. 3.0; visible for times in [1.0, 1.2) and [3.0, ...).
    for (int i = 0; i < 30; ++i) {
        double time = 0.1 * (i + 1);
        // The small addition keeps a time such as 2.0, which may be computed a hair too low, from
        // counting as the end of the previous cycle. Time 3.0 then gives just over 1.0 and is
        // visible, and time 1.2 is hidden.
        double local = std::fmod(time + 1e-6, 2.0);
        EXPECT_EQ(seen[i], local >= 1.0 - 1e-6 && local < 1.2 - 1e-6) << "time " << time;
    }
    // From 3.0 to 13.1 in one step, past the cycle ends at 4, 6, 8, 10 and 12. What remains is
    // 13.1 - 12 = 1.1, between the switches at 1.0 and 1.2.
    engine.Step(10.1); // lands at 13.1, local 1.1: inside a blink
    EXPECT_TRUE(blink->ActiveSelf());
}

TEST_F(AnimatorTest, PausesWhenDisabledOrInactive) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Grow").Add(AnimTrack::Scale("Panel", {{0, {0, 0, 0}}, {1.0f, {1, 1, 1}}}));
    auto* animator = Make(c);
    engine.Step(0.1);
    engine.StepFrames(2, 0.1);
    animator->SetEnabled(false);
    engine.StepFrames(5, 0.1);
    // The half second spent disabled adds nothing, and neither does the one spent inactive below.
    EXPECT_NEAR(animator->StateTime(), 0.2, 1e-6);
    animator->SetEnabled(true);
    holder->SetActive(false);
    engine.StepFrames(5, 0.1);
    EXPECT_NEAR(animator->StateTime(), 0.2, 1e-6);
    holder->SetActive(true);
    engine.Step(0.1);
    // The time goes on from 0.2 by one step. Had the pauses been caught up, it would be 1.3 and
    // the panel at full scale.
    EXPECT_NEAR(animator->StateTime(), 0.3, 1e-6);
    EXPECT_NEAR(panelTransform->LocalScale().x, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtOnce) {
    auto c = std::make_shared<AnimatorController>("settings");
    Counted(*c, "Open");
    Counted(*c, "Close").Add(AnimTrack::Scale("Panel", {{0, {1, 1, 1}}, {0.2f, {0, 0, 0}}}));
    auto* animator = Make(c);
    engine.Step(0.1);
    // Needs neither a transition nor a frame: the state is current as soon as the call returns,
    // which the next check relies on.
    animator->Play("Close");
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(1, 1, 1));
    // Because Play has already entered the state at time 0, two steps are enough to reach its end
    // at 0.2.
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(0, 0, 0));
    LogCapture log;
    // An unknown name is reported and the current state is kept.
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Nowhere'"));
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Grow").Add(AnimTrack::Scale("Panel", {{0, {0, 0, 0}}, {0.2f, {1, 1, 1}}}));
    auto* animator = Make(c);
    animator->SetUnscaledTime(true);
    Time::SetTimeScale(0);
    // With the scale at 0 the game's own time stands still, so the panel can reach its end only on
    // unscaled time: the entry, 0.1 and 0.2.
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(1, 1, 1));
    // The time scale is shared by the whole program, so it is put back for the tests that follow.
    // The check before it is an EXPECT, which lets a failing test still get here.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, BadDataIsReportedOnceAndDoesNoHarm) {
    // Listens from the start, because the transition to a state that does not exist is reported
    // before the first frame.
    LogCapture log;
    auto c = std::make_shared<AnimatorController>("bad");
    c->AddState("A").Add(AnimTrack::Scale("Missing", {{0, {1, 1, 1}}, {0.1f, {2, 2, 2}}}));
    c->AddTransition("A", "Nowhere").WhenTrigger("Go");
    auto* animator = Make(c);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Nowhere'"));
    // The track would look for its missing target on several frames, yet the report is counted
    // once below.
    engine.StepFrames(3, 0.1);
    animator->SetTrigger("Typo");
    animator->SetTrigger("Typo");
    EXPECT_EQ(log.Count("'Missing'"), 1);
    EXPECT_EQ(log.Count("no parameter 'Typo'"), 1);
    EXPECT_TRUE(animator->IsInState("A"));

    SceneObject* bare = engine.CreateObject("bare");
    // An animator without a controller takes triggers and steps and simply stays in no state.
    auto* empty = bare->AddComponent<Animator>();
    empty->SetTrigger("Open");
    engine.Step(0.1);
    EXPECT_EQ(empty->CurrentStateName(), "");
}

TEST_F(AnimatorTest, ALoopPlayedSoManyTimesRestsWhereACycleEndsAndWritesNoMore) {
    auto c = std::make_shared<AnimatorController>("c");
    // Two cycles of one second each. The first and last keys are equal, so the jump from one cycle
    // to the next is not seen.
    c->AddState("Breathe").SetLoop(true, 2).Add(
        AnimTrack::Scale(panel, {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1.0f, {1, 1, 1}}}));
    auto* animator = Make(c);
    // Fifteen steps after the entry make 1.5 seconds, the middle of the second cycle, where the
    // scale peaks at 2.
    engine.StepFrames(16, 0.1); // the entry frame, then one and a half cycles
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(panelTransform->LocalScale().x, 2.0f, 1e-4f);
    // Seven more make 2.2. A loop still running would be at 0.2 of a third cycle with a scale of
    // 1.4.
    engine.StepFrames(7, 0.1); // past the second cycle's end
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(panelTransform->LocalScale().x, 1.0f, 1e-4f) << "at rest where a cycle ends";
    // A foreign value that any further write by the animator would overwrite.
    panelTransform->SetLocalScale({3, 3, 3});
    engine.StepFrames(10, 0.1);
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(3, 3, 3)) << "left alone once at rest";
}

TEST_F(AnimatorTest, DestroyedAnimatorsAndTargetsAreSkipped) {
    auto c = std::make_shared<AnimatorController>("c");
    // The track holds the panel itself and not its name, and the loop keeps it due for writing
    // after the panel is gone.
    c->AddState("Grow").SetLoop().Add(AnimTrack::Scale(panel, {{0, {0, 0, 0}}, {1.0f, {1, 1, 1}}}));
    Make(c);
    engine.Step(0.1);
    DestroyImmediate(panel);
    // No value is checked here. The test passes if stepping gets through, first with the target
    // destroyed and then with the animator's own object gone too.
    engine.StepFrames(2, 0.1);
    DestroyImmediate(holder);
    engine.StepFrames(2, 0.1);
}

TEST_F(AnimatorTest, EntryActionMayDestroyTheAnimatorsObject) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("A");
    // The action runs inside the animator's own update, so when it returns the animator no longer
    // exists and the update must not touch it again.
    c->AddState("B").WhenEntered([](Animator& a) { DestroyImmediate(&a.GetSceneObject()); });
    c->AddTransition("A", "B").WhenTrigger("Go");
    auto* animator = Make(c);
    engine.Step(0.1);
    animator->SetTrigger("Go");
    // From here on the local pointer is stale, which is why the check below asks the engine for an
    // animator.
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(engine.FindObjectOfType<Animator>(), nullptr);
}

TEST_F(AnimatorTest, ControllerIsSharedByAnimatorsWithTheirOwnTargets) {
    auto c = std::make_shared<AnimatorController>("shared");
    // The name is looked up beneath each animator's own object, so one track moves two different
    // panels.
    c->AddState("Grow").Add(AnimTrack::Scale("Panel", {{0, {0, 0, 0}}, {0.2f, {2, 2, 2}}}));
    SceneObject* other = engine.CreateObject("other");
    auto* otherPanel = other->CreateChild("Panel")->AddComponent<Transform>();
    Make(c);
    other->AddComponent<Animator>(c);
    // Both panels reach the full scale in the same three frames. Were the target found kept in the
    // shared controller, one of them would be left behind.
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(panelTransform->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(otherPanel->LocalScale(), Vector3(2, 2, 2));
}

} // namespace
