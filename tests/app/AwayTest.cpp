// The game sent away and brought back by the platform's own events, pushed
// into SDL's queue as a phone or the browser would push them.
#include <SDL.h>

#include <gtest/gtest.h>

#include "animals/records/DateTime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "persistence/ClockManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error. A failed assertion leaves only this helper, not the test that called it.
void PushApp(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A window event carries its real kind in a second field, so it needs its own helper.
void PushWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class AwayTest : public GameFixture {
protected:
    // The engine's own count, which stands still while paused however many steps the test asks
    // for.
    int64_t Frames() { return GetEngine().GetTime().FrameCount; }
    engine::AudioSystem& Audio() { return GetEngine().GetOrAddSystem<engine::AudioSystem>(); }
};

TEST_F(AwayTest, GoingAwayCommitsFallsSilentAndStepsNoFrameUntilBack) {
    RunUntilShown(GameState::MainMenu);
    int commits = 0;
    // The listener is told of other phases as well; counting just Committed gives one for each
    // finished commit. It holds a reference to the local counter, so it must be taken off before
    // the test returns.
    engine::Prefs::Current()->SetCommitListener([&](engine::Prefs::CommitPhase phase) {
        if (phase == engine::Prefs::CommitPhase::Committed) ++commits;
    });
    struct Case {
        const char* What;
        std::function<void()> Away, Back;
    };
    // Each way of leaving is paired with the event that undoes it, so every case hands the next
    // one a running game.
    const Case cases[] = {
        {"the app in the background", [] { PushApp(SDL_APP_WILLENTERBACKGROUND); },
         [] { PushApp(SDL_APP_DIDENTERFOREGROUND); }},
        {"the window minimised", [] { PushWindow(SDL_WINDOWEVENT_MINIMIZED); },
         [] { PushWindow(SDL_WINDOWEVENT_RESTORED); }},
        {"the window unfocused (a hidden page)", [] { PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); },
         [] { PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        commits = 0;
        c.Away();
        // Taken before any step, so even the step that meets the event must not run a frame first.
        int64_t before = Frames();
        StepFrames(120);
        EXPECT_EQ(Frames(), before) << "no frame while away";
        EXPECT_TRUE(GetEngine().ApplicationPaused());
        EXPECT_TRUE(Audio().DevicePaused());
        // One commit for the whole absence, not one for each of the 120 steps; the check after the
        // return shows that coming back adds none.
        EXPECT_EQ(commits, 1) << "the game's record committed on the way out";
        c.Back();
        StepFrames(1);
        // The step that meets the return already runs a frame; no step is lost to waking up.
        EXPECT_EQ(Frames(), before + 1);
        EXPECT_FALSE(GetEngine().ApplicationPaused());
        EXPECT_FALSE(Audio().DevicePaused());
        EXPECT_EQ(commits, 1);
    }
    // Two reasons at once: back only when both are undone.
    PushApp(SDL_APP_WILLENTERBACKGROUND);
    // Both reasons and the undoing of the first are pushed before a single step. A plain paused
    // flag would be cleared by the foreground event; the focus loss must still hold.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushApp(SDL_APP_DIDENTERFOREGROUND);
    StepFrames(1);
    EXPECT_TRUE(GetEngine().ApplicationPaused()) << "still unfocused";
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    StepFrames(1);
    EXPECT_FALSE(GetEngine().ApplicationPaused());
    // Without this a later commit would write to a counter that no longer exists.
    engine::Prefs::Current()->SetCommitListener({});
}

TEST_F(AwayTest, ADriveThatEndedWhileAwayEndsOnceAtTheFirstFrameBack) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    RunUntil([this] { return Find("AnimalMarker0") != nullptr; }, 10, "the first marker");
    ASSERT_TRUE(Tap("AnimalMarker0"));
    const auto sent = Dump("animals")[0];
    ASSERT_EQ(sent["Status"], "WaitingRescue");
    // The time left is the stored end less the server's present: an end at second 1090 seen at
    // 1030 leaves 60. The check below makes sure the timer is still running when the game goes
    // away.
    const double drive = DateTime::FromIsoString(sent["StatusChangeTime"].get<std::string>())->ToUnixSeconds() -
                         ClockManager::CurrentServerTime().ToUnixSeconds();
    ASSERT_GT(drive, 1.0);

    engine::LogCapture log;
    PushApp(SDL_APP_WILLENTERBACKGROUND);
    // Thirty seconds beyond the end, so the timer is well overdue on return.
    StepSeconds(drive + 30); // the device clock runs on; the frames do not
    EXPECT_EQ(log.Count("Time up for Raccoon"), 0) << "nothing checked while away";
    EXPECT_TRUE(Dump("animals")[0]["StatusTimerActive"]);
    PushApp(SDL_APP_DIDENTERFOREGROUND);
    RunUntil([&] { return log.Count("Time up for Raccoon") > 0; }, 2, "the drive ended at the first check");
    // More checks run in these seconds, giving a timer that was not cleared the chance to fire
    // again.
    StepSeconds(3);
    EXPECT_EQ(log.Count("Time up for Raccoon"), 1) << "and only once";
    EXPECT_FALSE(Dump("animals")[0]["StatusTimerActive"]);
}

TEST_F(AwayTest, LowMemoryEmptiesTheCachesAndTheScreenIsMadeAgain) {
    RunUntilShown(GameState::MainMenu);
    // Frames enough for the title to be drawn, so that both caches hold something to lose.
    StepFrames(30);
    engine::Renderer& renderer = *engine::RenderSystem::Get()->GetRenderer();
    ASSERT_GT(renderer.Texts().Count(), 0);
    ASSERT_GT(renderer.Pictures().Count(), 0);
    // The number of entries could be the same once the cache has filled again; the number of
    // renderings only grows, and so shows that the texts were made anew.
    const int rendered = renderer.Texts().RenderCount();
    PushApp(SDL_APP_LOWMEMORY);
    StepFrames(1);
    EXPECT_GT(renderer.Texts().RenderCount(), rendered) << "the texts on screen made again after the caches emptied";
    EXPECT_GT(renderer.Pictures().Count(), 0);
}

TEST_F(AwayTest, AStillScreenDrawsNothingUntilATouchOrAChange) {
    RunUntilShown(GameState::MainMenu);
    auto& render = *engine::RenderSystem::Get();
    // The title moves at first, and the count below means something only once a frame has passed
    // with nothing to draw.
    RunUntil([&] { return render.LastFrameStill(); }, 20, "the title to come to rest");
    const int drawn = render.FramesRendered();
    StepFrames(120);
    EXPECT_EQ(render.FramesRendered(), drawn) << "two seconds of a still title, nothing drawn";
    // At least, because still frames from before the count began may be included.
    EXPECT_GE(render.StillFrames(), 120);

    // A touch on nothing in particular is still answered in its frame.
    engine::Input::BeginTouch(9, {5, 500});
    StepFrames(1);
    EXPECT_EQ(render.FramesRendered(), drawn + 1) << "drawn at once when the touch came";
    engine::Input::EndTouch(9, {5, 500});
    StepFrames(1);
    // Lifting the finger is answered with a frame of its own, just as putting it down was.
    EXPECT_EQ(render.FramesRendered(), drawn + 2);

    // The shop window opening moves: every frame of it is drawn.
    RunUntil([&] { return render.LastFrameStill(); }, 5, "rest again");
    // Read before the tap, so any frames the tap itself steps are included; hence a lower bound
    // and not an exact number.
    const int before = render.FramesRendered();
    ASSERT_TRUE(Tap("ShopButton"));
    StepFrames(10);
    EXPECT_GE(render.FramesRendered() - before, 10);

    // A screenshot is always drawn.
    RunUntil([&] { return render.LastFrameStill(); }, 5, "rest with the window open");
    const int still = render.FramesRendered();
    // Asked for at rest, when the next frame would otherwise be skipped and leave no picture to
    // save.
    render.RequestScreenshot((DataDir() / "shot.png").string());
    StepFrames(1);
    EXPECT_EQ(render.FramesRendered(), still + 1);
}

} // namespace
} // namespace wildmend::testing
