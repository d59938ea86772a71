/*
 * Plays the game with an automatic toucher and checks how screens are told apart and reached,
 * partly in a booted game and partly on hand-made state dumps. In the booted tests, frames are
 * stepped until the driver has finished or a frame limit is hit, and the state dump is wrapped in
 * a view that gives control names and rectangles. Both the choice of the next tap and the
 * off-limits check work from such a view, so what they know is only as fresh as the dump behind
 * it.
 */
#include <gtest/gtest.h>

#include "app/autoplay/MonkeyDriver.h"
#include "app/autoplay/Wayfinder.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using Json = nlohmann::ordered_json;

// Look() takes a new dump on each call, and the view it returns is a snapshot. After frames have
// been stepped it must be called again, or the rectangles belong to an earlier moment.
class MonkeyTest : public GameFixture {
protected:
    MonkeyDriver& Monkey() { return *GetEngine().GetSystem<MonkeyDriver>(); }
    AutoPlayView Look() {
        engine::Vector2 screen = engine::Canvas::ScreenSize();
        return AutoPlayView(Dump(), screen.x, screen.y);
    }
    // The frame limit grows with the number of touches: 250 touches may take up to 15000 frames.
    // The ASSERT only leaves this helper, so the calling test runs on after a failure here.
    void PlayMonkey(long long touches, uint64_t seed) {
        BootGame({.Seed = seed, .Monkey = touches});
        // A touch takes a few frames; a run that stops touching stalls.
        for (int frame = 0; frame < touches * 60 && !Monkey().Finished(); ++frame) StepFrames(1);
        ASSERT_TRUE(Monkey().Finished()) << Monkey().SummaryLine();
    }
    // Taps the way there as a player would; a failure when it is not reached in a minute.
    void GoTo(PlayerScreen target) {
        for (int frame = 0; frame < 3600; ++frame) {
            AutoPlayView view = Look();
            // While a change of screen runs ScreenOf gives an empty optional, which equals no
            // target, so the loop goes on until the new screen is there.
            if (ScreenOf(view) == target) return;
            auto way = ChooseWayTo(view, target);
            // Two cases end in an empty box: there is no way to choose yet, or the chosen control
            // has no rectangle in this view. Both are met by waiting one frame and looking again.
            auto box = way ? view.RectOf(way->From) : std::nullopt;
            if (box) {
                TapAt({static_cast<float>(box->CentreX()), static_cast<float>(box->CentreY())});
                // Gives the tap time to take effect. Looking again at once could still find the
                // old screen and press the same button a second time.
                StepFrames(10);
            } else {
                StepFrames(1);
            }
        }
        FAIL() << "never reached " << ScreenName(target);
    }
    // Constructed before the test body runs, so it also holds what PlayMonkey's boot writes.
    engine::LogCapture log;
};

TEST_F(MonkeyTest, AfterASeededRunEveryScreenCanStillBeReachedAndNothingBroke) {
    constexpr long long TOUCHES = 250;
    PlayMonkey(TOUCHES, 11);
    EXPECT_EQ(Monkey().TouchesPlayed(), TOUCHES);
    EXPECT_FALSE(GetEngine().QuitRequested()) << "quit is off limits";
    Monkey().LogSummary();
    // The text stops just before the rate, whose value is not fixed.
    EXPECT_TRUE(log.Contains("Monkey summary: touches 250, touches per second "));
    // From wherever it left the game, round every screen and back to the title.
    for (PlayerScreen screen : ALL_PLAYER_SCREENS) GoTo(screen);
    GoTo(PlayerScreen::Title);
    // Only lines at Error level fail the test; warnings written during the random run are let
    // through.
    for (const auto& line : log.Lines()) EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
}

TEST_F(MonkeyTest, NeverPressesQuitNorWhereTheOpeningOptionsWindowGrowsItToByThePress) {
    StepSeconds(1);
    // Added by hand because the test asks it directly through OffLimits, with a view and points of
    // its own choosing.
    auto& monkey = *GetEngine().AddSystem<MonkeyDriver>(GetEngine(), 1, 0);
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepFrames(1);
    // Looked at while the window still grows; the finger goes down a frame later.
    AutoPlayView opening = Look();
    auto now = opening.RectOf("QuitButton");
    ASSERT_TRUE(now.has_value());
    StepFrames(1);
    auto next = Look().RectOf("QuitButton");
    ASSERT_TRUE(next.has_value());
    // Guards the point of the test: had the window stopped growing, the later rectangle would be
    // the same as the one in the view and the checks below would show nothing.
    EXPECT_GT(next->w, now->w) << "the window is still opening";
    // Four by three points, from the left edge to just inside the right one. They are placed in
    // the later rectangle but judged with the earlier view: with x 200 and w 100 a frame later, fx
    // 0.98 gives 298, which must be refused even if the earlier button ended short of it.
    for (double fx : {0.0, 0.02, 0.5, 0.98})
        for (double fy : {0.02, 0.5, 0.98}) {
            engine::Vector2 point{static_cast<float>(next->x + fx * next->w), static_cast<float>(next->y + fy * next->h)};
            EXPECT_TRUE(monkey.OffLimits(opening, point)) << point.x << "," << point.y;
        }
    auto close = opening.RectOf("OptionsClose");
    ASSERT_TRUE(close.has_value());
    // The counterpart of the checks above: a driver that refused every point would pass those, but
    // could never close the window.
    EXPECT_FALSE(monkey.OffLimits(opening, {static_cast<float>(close->CentreX()), static_cast<float>(close->CentreY())}));
    EXPECT_FALSE(monkey.OffLimits(opening, {5, 5})) << "the veil around the window closes it";
}

TEST(Monkey, TheSameSeedPlaysTheSameTouches) {
    // Each run in a fresh save folder, from the same clock.
    auto play = [](uint64_t seed) {
        TempDir folder;
        GameOptions options;
        options.Headless = true;
        options.DataDir = folder.Path();
        options.Seed = seed;
        options.ClockStart = GameFixtureOptions{}.ClockStart;
        options.Monkey = 80;
        Game game(options);
        std::string error;
        EXPECT_TRUE(game.Boot(error)) << error;
        auto* monkey = game.GetEngine().GetSystem<MonkeyDriver>();
        // Each step has the same fixed length, so the course of a run does not depend on how fast
        // the machine is. The limit is 4800 frames for 80 touches.
        for (int frame = 0; frame < 80 * 60 && !monkey->Finished(); ++frame) game.Step(GameFixture::FRAME);
        Json dump = game.GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump();
        std::string summary = monkey->SummaryLine();
        // The summary begins with touches per second, which differs from run to run, so the
        // comparison starts at ", screens". If that text were missing, find would give npos and
        // substr would throw.
        return summary.substr(summary.find(", screens")) + dump["game"].dump() + dump["resources"].dump() +
               dump["animals"].dump() + dump["ui"].dump();
    };
    std::string first = play(5);
    EXPECT_EQ(play(5), first);
    // Without this a driver that ignored its seed would pass the check above.
    EXPECT_NE(play(6), first) << "another seed, other touches";
}

TEST(Wayfinder, TellsTheScreensApartAndTapsTheWayOnePopupOrButtonAtATime) {
    auto view = [](const char* state, std::vector<const char*> shown, bool shopOpen = false) {
        Json ui = Json::array();
        // Every control gets the same rectangle, so the choices below can rest only on names and
        // state, not on position.
        for (const char* name : shown) ui.push_back({{"name", name}, {"rect", {{"x", 10}, {"y", 10}, {"w", 50}, {"h", 50}}}});
        Json dump = {{"ui", ui},
                     {"game", {{"state", state}, {"changingTo", nullptr}}},
                     {"popups", {{"shopDialogOpen", shopOpen}}}};
        return AutoPlayView(std::move(dump), 1080, 1920);
    };
    struct Case {
        AutoPlayView View;
        PlayerScreen Here;
        PlayerScreen Target;
        const char* Tap; // null: none
    };
    const std::vector<const char*> title{"PlayButton", "ShopButton", "OptionsToggle"};
    const std::vector<const char*> map{"MenuButton", "ShopButton", "LevelButton", "RescueCentreButton", "MergeButton"};
    // A popup's own button goes before the way onward: with RescueCloseButton and LevelButton both
    // shown, the tap to the level is RescueCloseButton first. The shop is told by shopDialogOpen
    // even though the state is still Map, and the options by their window over the main menu. No
    // tap is expected when the target is already here or when no useful button is shown.
    const Case cases[] = {
        {view("MainMenu", title), PlayerScreen::Title, PlayerScreen::Merge, "PlayButton"},
        {view("MainMenu", title), PlayerScreen::Title, PlayerScreen::Options, "OptionsToggle"},
        {view("MainMenu", title), PlayerScreen::Title, PlayerScreen::Shop, "ShopButton"},
        {view("MainMenu", {"OptionsWindow", "OptionsClose", "PlayButton"}), PlayerScreen::Options, PlayerScreen::Map,
         "OptionsClose"},
        {view("Map", {"ShopClose", "MenuButton"}, true), PlayerScreen::Shop, PlayerScreen::Title, "ShopClose"},
        {view("Map", map), PlayerScreen::Map, PlayerScreen::Options, "MenuButton"},
        {view("Map", map), PlayerScreen::Map, PlayerScreen::Merge, "MergeButton"},
        {view("Map", {"RescueCloseButton", "LevelButton"}), PlayerScreen::Map, PlayerScreen::Level,
         "RescueCloseButton"},
        {view("Match3Game", {"SettingsButton"}), PlayerScreen::Level, PlayerScreen::Title, "SettingsButton"},
        {view("Match3Game", {"LoseLeaveButton", "SettingsButton"}), PlayerScreen::Level, PlayerScreen::Map,
         "LoseLeaveButton"},
        {view("RescueClinic", {"MapButton", "TreatmentButton"}), PlayerScreen::RescueCentre, PlayerScreen::Merge,
         "TreatmentButton"},
        {view("RescueClinic", {"MapButton", "TreatmentButton"}), PlayerScreen::RescueCentre, PlayerScreen::Level,
         "MapButton"},
        {view("MergeGame", {"ExitLeaveButton", "BackToRescueCentreButton"}), PlayerScreen::Merge, PlayerScreen::Map,
         "ExitLeaveButton"},
        {view("Map", map), PlayerScreen::Map, PlayerScreen::Map, nullptr},
        {view("Map", {"NavigationBar"}), PlayerScreen::Map, PlayerScreen::Level, nullptr},
    };
    for (const Case& c : cases) {
        std::string what = std::string(ScreenName(c.Here)) + " to " + ScreenName(c.Target);
        EXPECT_EQ(ScreenOf(c.View), c.Here) << what;
        auto way = ChooseWayTo(c.View, c.Target);
        if (!c.Tap) {
            EXPECT_FALSE(way.has_value()) << what;
            continue;
        }
        ASSERT_TRUE(way.has_value()) << what;
        EXPECT_EQ(way->Type, AutoAction::Kind::Tap) << what;
        EXPECT_EQ(way->From, c.Tap) << what;
    }
    // This dump has neither controls nor popups, and its state still names the old screen, so
    // changingTo alone must settle the answer.
    Json changing = {{"game", {{"state", "Map"}, {"changingTo", "MainMenu"}}}};
    EXPECT_FALSE(ScreenOf(AutoPlayView(changing)).has_value()) << "no screen while a change runs";
}

} // namespace
} // namespace wildmend::testing
