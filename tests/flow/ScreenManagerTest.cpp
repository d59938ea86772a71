/*
 * Steps a ScreenManager through fades by exact amounts of time and checks the cover's colour,
 * whether its image is enabled, and the completion events. The fixture's boot scene wires a panel
 * with an image to the manager, and a counter component tallies the two events. Fading out puts
 * the cover up and fading in lifts it, so tests of a fade-in first run a fade-out. Separate tests
 * cover the weight curve alone and a manager whose panel or image is missing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/ScreenManager.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"

using namespace wildmend;

namespace {

// Counts the fade completions.
class FadeCounter : public engine::Component {
public:
    int FadeIns = 0;
    int FadeOuts = 0;

protected:
    void Awake() override {
        Events::Instance().AddListener<FadeInCompleteEvent>(this, &FadeCounter::OnIn, false);
        Events::Instance().AddListener<FadeOutCompleteEvent>(this, &FadeCounter::OnOut, false);
    }

private:
    void OnIn(const FadeInCompleteEvent&) { ++FadeIns; }
    void OnOut(const FadeOutCompleteEvent&) { ++FadeOuts; }
};

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events::Instance().ResetForTests();
        // Put in before the scene is loaded, so the engine runs on a clock that moves by steps and
        // not by real time.
        engine.SetClock(std::make_unique<engine::SteppedWallClock>(0.0));
        engine.Scenes().Register("Boot", [this](engine::Scene& scene) {
            counter = scene.CreateObject("Counter")->AddComponent<FadeCounter>();
            engine::SceneObject* panel = scene.CreateObject("FadePanel");
            panel->AddComponent<engine::UiRect>();
            // The image is on a child and not on the panel itself, so the manager has to look
            // below the panel to find it.
            panel->CreateChild("Cover")->AddComponent<engine::Image>();
            screen = scene.CreateObject("ScreenManager")->AddComponent<ScreenManager>();
            screen->SetFadePanel(panel);
            screen->SetScreenColour(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
        });
        engine.Scenes().LoadSceneAdditive("Boot");
        engine.StepFrames(2);
        // Asked for after the first frames, when the manager has had its chance to look for the
        // image.
        image = screen->FadeImage();
        ASSERT_NE(image, nullptr);
    }

    engine::Engine engine;
    ScreenManager* screen = nullptr;
    FadeCounter* counter = nullptr;
    engine::Image* image = nullptr;
};

TEST(ScreenManagerWeight, SmoothAtBothEndsAndClamped) {
    struct Case {
        float T, Weight;
    };
    // The curve is 6t^5 - 15t^4 + 10t^3. At 0.25 that is 0.005859375 - 0.05859375 + 0.15625 =
    // 0.103515625, and 0.75 gives one minus that. Times outside 0 to 1 are held at the ends.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.103515625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.896484375f},
                   Case{1.0f, 1.0f}, Case{-0.1f, 0.0f}, Case{1.2f, 1.0f}})
        EXPECT_NEAR(ScreenManager::FadeWeight(c.T), c.Weight, 1e-6f) << "t = " << c.T;
}

TEST_F(ScreenManagerTest, CreatedWithTheImageDisabledInTheScreenColourAndClearOnTheFirstFrame) {
    EXPECT_FALSE(image->Enabled());
    // The screen colour that was set is fully opaque, yet the image is clear by now, so a game
    // does not begin behind a cover.
    EXPECT_EQ(image->Color, engine::Color::clear);
}

TEST_F(ScreenManagerTest, FadeInFollowsTheWeightFromTheScreenColourToClear) {
    // Puts the cover up first, so that the fade-in has the full screen colour to start from.
    screen->FadeOut(0.01f);
    engine.Step(0.5);
    ASSERT_EQ(counter->FadeOuts, 1);
    screen->FadeIn(2.0f);
    engine.Step(0.5); // a quarter of the way
    EXPECT_TRUE(image->Enabled());
    // Half a second of two is t = 0.25, so about 0.896 of the cover is left. Red shrinks by the
    // same factor, from 0.1 to about 0.09, because the colour is mixed towards clear as a whole.
    EXPECT_NEAR(image->Color.a, 1.0f - 0.103515625f, 1e-4f);
    EXPECT_NEAR(image->Color.r, 0.1f * (1.0f - 0.103515625f), 1e-4f);
    EXPECT_EQ(counter->FadeIns, 0);
}

TEST_F(ScreenManagerTest, AFadeOverInOneLongFrameJumpsToItsEndAndCompletesInThatFrame) {
    ASSERT_TRUE(screen->FadeOut(1.0f));
    // One frame five times as long as the fade must neither overshoot the colour nor put off the
    // event to the next frame.
    engine.Step(5.0);
    EXPECT_EQ(counter->FadeOuts, 1);
    EXPECT_EQ(image->Color, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_TRUE(image->Enabled()) << "the cover stays up";

    screen->FadeIn(1.0f);
    engine.Step(5.0);
    EXPECT_EQ(counter->FadeIns, 1);
    EXPECT_EQ(image->Color, engine::Color::clear);
    // Unlike after a fade-out, the image is switched off once the cover is clear.
    EXPECT_FALSE(image->Enabled());
    EXPECT_FALSE(screen->IsFadingIn());
}

// The weight passes 0.985 near t = 0.875: the fades end there, before their full time.
TEST_F(ScreenManagerTest, BothFadesSnapToTheirEndOnceWithinAThresholdOfIt) {
    // The order matters: the fade-out leaves the screen covered, which is where the fade-in of the
    // second round begins.
    for (bool fadeOut : {true, false}) {
        if (fadeOut) {
            ASSERT_TRUE(screen->FadeOut(1.0f));
        } else {
            screen->FadeIn(1.0f);
        }
        // A reference, so that both checks below read the count as it stands at that moment.
        int& completed = fadeOut ? counter->FadeOuts : counter->FadeIns;
        engine.Step(0.86); // weight 0.978
        EXPECT_EQ(completed, 0) << (fadeOut ? "out" : "in");
        engine.Step(0.03); // weight 0.989
        EXPECT_EQ(completed, 1) << (fadeOut ? "out" : "in");
        EXPECT_EQ(image->Color, fadeOut ? engine::Color(0.1f, 0.2f, 0.3f, 1.0f) : engine::Color::clear);
    }
}

TEST_F(ScreenManagerTest, FadeOutOnACoveredScreenReturnsFalseAndRaisesNothing) {
    ASSERT_TRUE(screen->FadeOut(0.1f));
    engine.StepSeconds(0.5);
    ASSERT_EQ(counter->FadeOuts, 1);
    // With the cover already up there is nothing to do. The false result tells the caller not to
    // wait for an event, and the unchanged count below confirms that none comes.
    EXPECT_FALSE(screen->FadeOut(0.1f));
    EXPECT_FALSE(screen->IsFadingOut());
    engine.StepSeconds(0.5);
    EXPECT_EQ(counter->FadeOuts, 1);
}

TEST_F(ScreenManagerTest, ZeroOrLessMeansTheConfiguredDuration) {
    screen->SetFadeDurations(4.0f, 4.0f);
    ASSERT_TRUE(screen->FadeOut(-1.0f));
    // Three of the configured four seconds is t = 0.75 with a weight of about 0.896, still short
    // of the end. The next 1.1 seconds carry it past.
    engine.StepSeconds(3.0);
    EXPECT_EQ(counter->FadeOuts, 0);
    engine.StepSeconds(1.1);
    EXPECT_EQ(counter->FadeOuts, 1);
}

TEST_F(ScreenManagerTest, FadesStandStillWhileTheGameIsPaused) {
    ASSERT_TRUE(screen->FadeOut(1.0f));
    // The fade is already running when the scale drops to zero. Three seconds of stepping would
    // finish it three times over if it did not follow game time.
    engine::Time::SetTimeScale(0);
    engine.StepSeconds(3.0);
    EXPECT_EQ(counter->FadeOuts, 0);
    engine::Time::SetTimeScale(1);
    // A little more than the full second, since none of the paused time counts towards the fade.
    engine.StepSeconds(1.1);
    EXPECT_EQ(counter->FadeOuts, 1);
}

TEST_F(ScreenManagerTest, ARunningFadeInWinsOverAFadeOut) {
    screen->FadeOut(0.01f);
    engine.Step(0.1);
    screen->FadeIn(1.0f);
    engine.Step(0.1); // partly lifted, so a fade-out is taken
    ASSERT_TRUE(screen->FadeOut(1.0f));
    // Both flags can be up at once: asking for a fade-out does not cancel the fade-in that is
    // running.
    ASSERT_TRUE(screen->IsFadingIn() && screen->IsFadingOut());
    // The fade-out's call restarts the shared fade clock, so the cover lifts again from the top.
    engine.Step(0.05);
    float alpha = image->Color.a;
    // At most 30 steps of 0.05 make 1.5 seconds, enough for a one-second fade and still a limit if
    // it never completes.
    for (int frame = 0; frame < 30 && counter->FadeIns == 0; ++frame) {
        engine.Step(0.05);
        EXPECT_LE(image->Color.a, alpha) << "the cover only lifts while the fade-in runs";
        alpha = image->Color.a;
    }
    EXPECT_EQ(counter->FadeIns, 1);
    // The one counted here is the short fade-out from the start of the test.
    EXPECT_EQ(counter->FadeOuts, 1) << "the second fade-out waits for the fade-in";
}

// The fixture is not used, because its scene wires up a complete panel. Here one manager gets no
// panel and the other a panel without an image, and each must log its own error.
TEST(ScreenManagerSetup, MissingPanelOrImageIsReportedAndNothingFades) {
    Events::Instance().ResetForTests();
    engine::Engine engine;
    engine::LogCapture log;
    ScreenManager* noPanel = nullptr;
    ScreenManager* noImage = nullptr;
    engine.Scenes().Register("Boot", [&](engine::Scene& scene) {
        noPanel = scene.CreateObject("A")->AddComponent<ScreenManager>();
        engine::SceneObject* empty = scene.CreateObject("EmptyPanel");
        noImage = scene.CreateObject("B")->AddComponent<ScreenManager>();
        noImage->SetFadePanel(empty);
    });
    engine.Scenes().LoadSceneAdditive("Boot");
    engine.StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScreenManager: Fade panel not found."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ScreenManager: Fade panel doesn't contain an image component!"));
    EXPECT_FALSE(noPanel->FadeOut(1.0f));
    EXPECT_FALSE(noImage->CanFade());
    // Called although fading is impossible, to show that the request and the frames after it do no
    // harm without an image.
    noImage->FadeIn(0.1f);
    engine.StepSeconds(1.0); // nothing to step, nothing breaks
}

} // namespace
