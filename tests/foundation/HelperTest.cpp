/*
 * Steps an engine by hand to check the delay routine and two small scene components, and checks
 * number formatting on its own. The delay tests start a routine on a host component and count
 * completions, so no test waits for the clock. The component tests step a frame and then read the
 * scene tree or the captured log.
 */
#include "foundation/Helper.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/DestroyOnClose.h"
#include "foundation/SetAsLastSibling.h"

namespace wildmend {
namespace {

// Routines are started on a component, and this empty one serves as their owner.
struct Host : engine::Component {};

class HelperTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Members are initialised in declaration order, so the engine has to stay above this line.
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(HelperTest, ZeroDelayCompletesOnTheNextFrameNotAtOnce) {
    auto handle = host->StartRoutine(Helper::DelayThenComplete(0, count));
    // Starting the routine must not call the action, even with no delay; the first step does, and
    // three more steps show that it is called only once.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle.IsRunning());
    engine.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.IsRunning());
    engine.StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTest, CountsRealTimeWhileTheGameIsPaused) {
    // At scale 0 the scaled clock stands still, so only real time can finish the delay: 0.9 s is
    // too little, and 0.1 s more completes it.
    engine::Time::SetTimeScale(0);
    host->StartRoutine(Helper::DelayThenComplete(1, count));
    engine.StepSeconds(0.9, 0.1);
    EXPECT_EQ(calls, 0);
    engine.StepSeconds(0.1, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTest, WithoutAnActionItJustEnds) {
    auto handle = host->StartRoutine(Helper::DelayThenComplete(0.1f, nullptr));
    // Two steps of 0.05 s use up the delay, so the routine reaches the point where it has to pass
    // over the missing action.
    engine.StepSeconds(0.1, 0.05);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(HelperTest, StoppingOrDestroyingTheOwnerNeverCompletes) {
    auto stopped = host->StartRoutine(Helper::DelayThenComplete(0.05f, count));
    host->StopRoutine(stopped);
    auto* other = engine.CreateObject("other")->AddComponent<Host>();
    other->StartRoutine(Helper::DelayThenComplete(0.05f, count));
    engine::Destroy(&other->GetSceneObject());
    // Half a second is ten times either delay, so a routine that had survived would have counted
    // by now.
    engine.StepSeconds(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(HelperTest, DestroyOnCloseDestroysItsObjectAtTheEndOfTheFrame) {
    auto* object = engine.CreateObject("popup");
    auto* closer = object->CreateChild("button")->AddComponent<DestroyOnClose>();
    engine::Ref<engine::SceneObject> ref(object);
    engine::Ref<engine::SceneObject> button(&closer->GetSceneObject());
    // The button only asks to be destroyed: it lives until the step ends, and its parent popup
    // stays.
    closer->OnClose();
    EXPECT_TRUE(button);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(button);
    EXPECT_TRUE(ref);
}

TEST_F(HelperTest, SetAsLastSiblingMovesItsObjectLastAndSaysSo) {
    engine::LogCapture capture;
    auto* parent = engine.CreateObject("Popups");
    auto* top = parent->CreateChild("Top");
    top->AddComponent<SetAsLastSibling>();
    parent->CreateChild("A");
    // Top was created before A and starts at index 0, so this step moves it to 1 and logs once.
    engine.Step(1.0 / 60);
    EXPECT_EQ(top->SiblingIndex(), 1);
    EXPECT_EQ(capture.Count("Moving Top to be the last sibling of Popups"), 1);

    // Already last: no line. A newcomer pushes it back once more.
    engine.Step(1.0 / 60);
    parent->CreateChild("B");
    engine.Step(1.0 / 60);
    // B made the order A, Top, B, so Top moves from 1 to 2. A total of two lines also shows that
    // the step with Top already last logged nothing.
    EXPECT_EQ(top->SiblingIndex(), 2);
    EXPECT_EQ(capture.Count("Moving Top to be the last sibling of Popups"), 2);

    // A root has no parent to be last in.
    engine.CreateObject("Root")->AddComponent<SetAsLastSibling>();
    engine.CreateObject("Later");
    engine.Step(1.0 / 60);
    EXPECT_EQ(capture.Count("Moving Root"), 0);
}

TEST(HelperFormat, N0GroupsThousandsWithCommas) {
    struct Case {
        int64_t Value;
        const char* Text;
    };
    // 999 and 1000 sit on either side of the first comma, and -999 must not get one after its
    // sign. INT64_MIN has no positive counterpart in int64_t, so a formatter that simply negates
    // its input would overflow.
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                   Case{-1500, "-1,500"}, Case{-999, "-999"},
                   Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(Helper::FormatN0(c.Value), c.Text) << c.Value;
}

} // namespace
} // namespace wildmend
