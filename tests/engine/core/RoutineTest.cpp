/*
 * Tests routines, which are coroutines owned by a component and resumed by Engine::Step. Small
 * routines write to a log, and the tests step the engine by known amounts and check which lines
 * have appeared. FrameGuard counts the coroutine frames still alive, so a test can also tell
 * whether a finished or stopped routine was freed. The engine must be stepped for a wait to end,
 * because StartRoutine runs a routine only up to its first suspension.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Has no behaviour of its own; it is there to own routines.
struct Host : Component {};

// Counts live frames through a local's destructor, to prove stopped routines free theirs.
struct FrameGuard {
    // Static, so a frame leaked in one test would upset the counts of the next.
    static inline int Alive = 0;
    FrameGuard() { ++Alive; }
    ~FrameGuard() { --Alive; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host = engine.CreateObject("host")->AddComponent<Host>(); }
    Engine engine;
    Host* host = nullptr;
    std::vector<std::string> log;
};

// The tag is taken by value so that it lives in the coroutine frame. A reference to a temporary
// would dangle after the first suspension. The vector is held by pointer and must outlive the
// routine.
Routine WaitThenLog(std::vector<std::string>* out, float seconds, std::string tag) {
    FrameGuard guard;
    out->push_back(tag + ".begin");
    co_await WaitForSeconds{seconds};
    out->push_back(tag + ".end");
}

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterGameTime) {
    host->StartRoutine(WaitThenLog(&log, 0.1f, "a"));
    EXPECT_EQ(log, std::vector<std::string>{"a.begin"});
    engine.Step(0.05);
    EXPECT_EQ(log.size(), 1u);
    engine.Step(0.05);
    EXPECT_EQ(log.back(), "a.end") << "a 0.1 s wait ends on the frame that reaches 0.1 s";
    EXPECT_EQ(FrameGuard::Alive, 0);
}

TEST_F(RoutineTest, WaitDoesNotDriftWithSixtiethFrames) {
    // 6 frames of 1/60 s add up to slightly less than 0.1 in floating point.
    host->StartRoutine(WaitThenLog(&log, 0.1f, "a"));
    // Passed as a float, 0.1f is also slightly above 0.1, so an exact comparison would put the
    // resume off to the seventh frame.
    engine.StepFrames(6, 1.0 / 60.0);
    EXPECT_EQ(log.back(), "a.end");
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNotAtOnce) {
    host->StartRoutine(WaitThenLog(&log, 0.f, "a"));
    EXPECT_EQ(log.size(), 1u);
    engine.Step(0.016);
    EXPECT_EQ(log.back(), "a.end");
}

Routine RealTimeWait(bool* done) {
    co_await WaitForSecondsRealtime{1.f};
    *done = true;
}

TEST_F(RoutineTest, GameTimeStandsStillWhenPausedRealTimeDoesNot) {
    bool realDone = false;
    host->StartRoutine(WaitThenLog(&log, 1.f, "game"));
    host->StartRoutine(RealTimeWait(&realDone));
    Time::SetTimeScale(0);
    // One second of real time passes, but at scale 0 the game time gained is 0, so only the
    // real-time wait ends.
    engine.StepSeconds(1.0, 0.1);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(log.back(), "game.begin");
    Time::SetTimeScale(1);
    engine.StepSeconds(1.0, 0.1);
    EXPECT_EQ(log.back(), "game.end");
}

Routine FrameSteps(std::vector<std::string>* out) {
    co_await NextFrame{};
    out->push_back("next frame " + std::to_string(Time::FrameCount()));
    co_await WaitForEndOfFrame{};
    out->push_back("end of frame " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    struct LateProbe : Component {
        std::vector<std::string>* Out;
        void LateUpdate() override { Out->push_back("late " + std::to_string(Time::FrameCount())); }
    };
    // Out can be set after AddComponent because it is first read in LateUpdate, during the step.
    engine.CreateObject("probe")->AddComponent<LateProbe>()->Out = &log;
    host->StartRoutine(FrameSteps(&log));
    engine.Step(0.016);
    // Within one frame, NextFrame resumes before LateUpdate and WaitForEndOfFrame after it.
    EXPECT_EQ(log, (std::vector<std::string>{"next frame 1", "late 1", "end of frame 1"}));
}

Routine Child(std::vector<std::string>* out) {
    FrameGuard guard;
    out->push_back("child.begin");
    co_await WaitForSeconds{0.5f};
    out->push_back("child.end");
}

Routine Parent(std::vector<std::string>* out) {
    FrameGuard guard;
    out->push_back("parent.begin");
    // The parent's frame stays suspended, and its guard alive, until the child has ended.
    co_await Child(out);
    out->push_back("parent.end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEnd) {
    host->StartRoutine(Parent(&log));
    // The child starts as soon as it is awaited, so both frames exist before any step.
    EXPECT_EQ(FrameGuard::Alive, 2);
    engine.StepSeconds(0.5, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
    EXPECT_EQ(FrameGuard::Alive, 0);
}

Routine WaitForOther(RoutineHandle other, std::vector<std::string>* out) {
    co_await other;
    out->push_back("waiter.end");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineByHandle) {
    auto other = host->StartRoutine(WaitThenLog(&log, 0.3f, "other"));
    host->StartRoutine(WaitForOther(other, &log));
    EXPECT_TRUE(other.IsRunning());
    engine.StepSeconds(0.3, 0.1);
    EXPECT_FALSE(other.IsRunning());
    // The waiter goes on within the same 0.3 s that the other routine needs.
    EXPECT_EQ(log, (std::vector<std::string>{"other.begin", "other.end", "waiter.end"}));
}

TEST_F(RoutineTest, StopsWithOwnerWithoutLeakingFrames) {
    auto* second = engine.CreateObject("second")->AddComponent<Host>();
    host->StartRoutine(Parent(&log));
    second->StartRoutine(WaitThenLog(&log, 5.f, "b"));
    auto byHandle = second->StartRoutine(WaitThenLog(&log, 5.f, "c"));
    // Parent and its Child make two, and the routines "b" and "c" make one each.
    EXPECT_EQ(FrameGuard::Alive, 4);
    // Disabling the owner stops the parent and the child it awaits: 4 - 2 = 2.
    host->SetEnabled(false);
    EXPECT_EQ(FrameGuard::Alive, 2);
    second->StopRoutine(byHandle);
    EXPECT_FALSE(byHandle.IsRunning());
    EXPECT_EQ(FrameGuard::Alive, 1);
    Destroy(&second->GetSceneObject());
    engine.Step(0.016);
    EXPECT_EQ(FrameGuard::Alive, 0);
    // Longer than the 5 s waits, so a routine that was still scheduled would log its end here.
    engine.StepSeconds(6, 0.5);
    for (auto& line : log) EXPECT_EQ(line.find(".end"), std::string::npos) << line;
}

// The handle comes by pointer because it exists only once StartRoutine has returned. The first
// NextFrame gives the caller time to store it.
Routine StopsItself(Component* owner, RoutineHandle* self, int* steps) {
    FrameGuard guard;
    co_await NextFrame{};
    ++*steps;
    // The coroutine is still executing here, so its frame has to last until the next suspension
    // and be freed then.
    owner->StopRoutine(*self);
    co_await NextFrame{};
    ++*steps; // never reached
}

TEST_F(RoutineTest, StoppingItselfWhileRunningIsSafe) {
    RoutineHandle self;
    int steps = 0;
    self = host->StartRoutine(StopsItself(host, &self, &steps));
    engine.StepFrames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(FrameGuard::Alive, 0);
}

// Has no end of its own. The shared wait object must outlive the steps, as it is read again on
// each round.
Routine Ticker(WaitForSeconds* shared, int* ticks) {
    while (true) {
        co_await *shared;
        ++*ticks;
    }
}

TEST_F(RoutineTest, ReusableWaitObjectServesManyRoutines) {
    WaitForSeconds oneSecond{1.f};
    int a = 0, b = 0;
    host->StartRoutine(Ticker(&oneSecond, &a));
    engine.StepSeconds(0.5, 0.1);
    host->StartRoutine(Ticker(&oneSecond, &b));
    engine.StepSeconds(2.5, 0.1);
    // The first ticker fires at 1, 2 and 3 s. The second starts at 0.5 s and fires at 1.5 and 2.5
    // s, so the shared object must not carry one routine's deadline over to the other.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
}

Routine Throws() {
    // Suspends first, so the exception comes out during Step and not inside StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ErrorInRoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    auto handle = host->StartRoutine(Throws());
    engine.Step(0.016);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
    LogCapture capture;
    host->GetSceneObject().SetActive(false);
    auto handle = host->StartRoutine(WaitThenLog(&log, 1.f, "x"));
    EXPECT_FALSE(handle.IsValid());
    // The routine object is created before StartRoutine can refuse it, but its body must not have
    // begun: not even "x.begin" is logged.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(FrameGuard::Alive, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

} // namespace
