/*
 * Tests the automatic player at three depths: whole games on the headless fixture, the choice of a
 * tap point from a hand-made dump, and the counting of results over a row of such dumps. The game
 * tests step frames until a condition holds, then hold the driver's statistics against the
 * captured log and the game's own managers. The other tests build the JSON themselves and need no
 * engine.
 */
#include <gtest/gtest.h>

#include "animals/AnimalManager.h"
#include "app/autoplay/AutoPlayDriver.h"
#include "app/autoplay/AutoPlayView.h"
#include "engine/core/Log.h"
#include "match3/Match3Manager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using Json = nlohmann::ordered_json;
using GameState = GameManager::GameState;

class AutoPlayTest : public GameFixture {
protected:
    // Headless with no pixels: the player needs names and rects, not pictures.
    void BootPlaying() { BootGame({.WithDisplay = false, .AutoPlay = true}); }
    // Dereferences the lookup unchecked, so the driver must already be a system of the engine, as
    // it is after BootPlaying.
    AutoPlayDriver& Driver() { return *GetEngine().GetSystem<AutoPlayDriver>(); }
    // Steps until done() holds, at most the given seconds; false if it never did.
    template <class Done> bool RunUntil(Done done, double seconds) {
        // The limit is game time, turned into a whole number of frames. The condition is looked at
        // before each step, so one that already holds costs no frame.
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        // A last look after the final step; without it a condition met by that very frame would
        // count as a failure.
        return done();
    }
    // A member, so it is listening before the test body boots the game and catches the player's
    // first lines.
    engine::LogCapture log;
};

TEST_F(AutoPlayTest, FromAFreshSaveItRescuesTheFirstAnimalToTheEndByTouchesAlone) {
    BootPlaying();
    // Looked up afresh at each call, because the manager and its list may not be there in the
    // first frames. Both returns must have one type, hence the empty shared_ptr spelled out.
    auto first = [] {
        if (!AnimalManager::Exists() || AnimalManager::Instance()->Animals().empty()) return std::shared_ptr<AnimalData>();
        return AnimalManager::Instance()->Animals()[0];
    };
    ASSERT_TRUE(RunUntil([&] { return first() && first()->Status == AnimalStatus::Completed; }, 400))
        << "the first animal reached " << (first() ? ToString(first()->Status) : "nothing");
    // Logged before the checks so that the captured text holds the same line SummaryLine gives
    // below; no frame is stepped in between to change the counts.
    Driver().LogSummary();
    const AutoPlayStats& stats = Driver().Stats();
    EXPECT_EQ(stats.AnimalsCompleted(), 1);
    EXPECT_GE(stats.LevelsWon(), 1) << "the first animal's level (the next animal's may follow)";
    EXPECT_GE(stats.GoldEarned(), 150) << "the first animal's reward";
    EXPECT_EQ(log.Count("Autoplay: tap PlayButton"), 1) << "one line per action";
    // Cells and bricks are named by prefix, as which one is dragged depends on the play. Only the
    // presence of each step is checked, not the order.
    for (const char* step : {"tap RescueButton", "drag Cell_r", "drag Animal_0 to ExaminationRoom", "drag Brick_",
                             "drag Animal_0 to VehicleBay", "tap CollectButton"})
        EXPECT_TRUE(log.Contains(std::string("Autoplay: ") + step)) << step;
    EXPECT_TRUE(log.Contains(stats.SummaryLine()));
    // rfind with position 0 can match only at the very start, so this is a "starts with"; the
    // numbers after it depend on how the run went.
    EXPECT_EQ(stats.SummaryLine().rfind("Autoplay summary: animals completed 1, levels won ", 0), 0u);
}

TEST_F(AutoPlayTest, ItPlaysALevelToItsEndBySwapsAndLeavesThroughThePopup) {
    // Booted without the player: the test walks to the level itself.
    BootGame({.WithDisplay = false});
    StepSeconds(1);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    ASSERT_TRUE(Tap("LevelButton"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("LevelPathPlay"));
    RunUntilShown(GameState::Match3Game);
    // Added only once the level is on screen, and no frame runs before the moves are read below,
    // so the count starts ahead of the first swap.
    auto& driver = *GetEngine().AddSystem<AutoPlayDriver>(GetEngine(), 5);
    const int moves = Match3Manager::Instance()->GetGame()->MovesLeft();
    ASSERT_TRUE(RunUntil([&] { return driver.Stats().LevelsWon() + driver.Stats().LevelsLost() > 0; }, 300));
    // For example, 20 moves at the start and 6 left need exactly 14 drag lines. A drag the board
    // refused would add a line without spending a move and break the equality.
    EXPECT_EQ(log.Count("Autoplay: drag Cell_r"), moves - Match3Manager::Instance()->GetGame()->MovesLeft())
        << "every swap costs a move: each drag was a valid swap";
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->CurrentGameState() == GameState::Map; }, 20))
        << "the won level's popup leads back to the map";
}

TEST(AutoPlayView, AMarkerIsTappedWhereNoButtonDrawnOverItCoversIt) {
    // The name is the last part of the path: "Map/Markers/AnimalMarker3" gives "AnimalMarker3".
    // The interactable key is written for buttons alone and left out for pictures.
    auto element = [](const char* path, double x, double y, double size, bool button) {
        std::string text = path;
        Json e = {{"name", text.substr(text.rfind('/') + 1)}, {"path", text},
                  {"rect", {{"x", x}, {"y", y}, {"w", size}, {"h", size}}}};
        if (button) e["interactable"] = true;
        return e;
    };
    const Json marker = element("Map/Markers/AnimalMarker3", 100, 100, 80, true); // centre 140,140
    struct Case {
        const char* what;
        std::vector<Json> after;
        std::optional<engine::Vector2> point;
    };
    // The marker spans 100 to 180 both ways. The second case's button spans x 90 to 150 and y 110
    // to 170, hiding the centre, so the expected 156,140 lies in the free strip to its right. The
    // later cases all use a square from 90 to 190 that hides the marker whole; only the button
    // flag and the path decide whether it counts as cover.
    const Case cases[] = {
        {"nothing over it", {}, engine::Vector2{140, 140}},
        {"a button over the centre and the left", {element("Map/Markers/Centre", 90, 110, 60, true)},
         engine::Vector2{156, 140}},
        {"covered whole", {element("Map/Markers/Centre", 90, 90, 100, true)}, std::nullopt},
        {"a picture, not a button", {element("Map/Markers/Tree", 90, 90, 100, false)}, engine::Vector2{140, 140}},
        {"its own ring", {element("Map/Markers/AnimalMarker3/Ring", 90, 90, 100, true)}, engine::Vector2{140, 140}},
        {"a button of another canvas", {element("Panel/Bar/MapButton", 90, 90, 100, true)}, engine::Vector2{140, 140}},
    };
    for (const Case& c : cases) {
        // List order is drawing order. "Before" is a button over the whole marker too, but comes
        // earlier and so lies under it; it must not count in any case.
        Json ui = Json::array({element("Map/Markers/Before", 90, 90, 100, true), marker});
        for (const Json& e : c.after) ui.push_back(e);
        const auto point = AutoPlayView(Json{{"ui", ui}}).TapPoint("AnimalMarker3");
        // An assertion, not an expectation: it ends the test on a mismatch, so the expected point
        // read below is there whenever a point was found.
        ASSERT_EQ(point.has_value(), c.point.has_value()) << c.what;
        if (point) {
            EXPECT_NEAR(point->x, c.point->x, 0.01) << c.what;
            EXPECT_NEAR(point->y, c.point->y, 0.01) << c.what;
        }
    }
}

TEST(AutoPlayStats, CountsEndsOfLevelsRisesOfGoldAndAnimalsCompletedDuringTheRun) {
    // A null result gives a null "level", which stands for no level being open.
    auto view = [](int gold, const char* result, std::vector<std::pair<int, const char*>> animals) {
        Json dump = Json::object();
        dump["resources"] = {{"Gold", gold}};
        dump["level"] = result ? Json{{"result", result}} : Json(nullptr);
        Json list = Json::array();
        for (auto [id, status] : animals) list.push_back({{"Id", id}, {"Status", status}});
        dump["animals"] = std::move(list);
        return AutoPlayView(std::move(dump));
    };
    AutoPlayStats stats;
    // Before the resources exist nothing is counted, not even the starting gold.
    stats.Observe(AutoPlayView(Json::object()));
    // The first view with resources sets the starting point: its 500 gold is not earned and its
    // completed animal 0 is not counted.
    stats.Observe(view(500, nullptr, {{0, "Completed"}, {1, "Idle"}}));
    stats.Observe(view(500, "Playing", {{0, "Completed"}, {1, "Idle"}}));
    stats.Observe(view(500, "Lost", {{0, "Completed"}, {1, "Idle"}}));
    stats.Observe(view(500, "Lost", {{0, "Completed"}, {1, "Idle"}})); // the same loss seen twice
    stats.Observe(view(500, "Playing", {{0, "Completed"}, {1, "Idle"}}));
    stats.Observe(view(500, "Won", {{0, "Completed"}, {1, "Idle"}}));
    // The drop from 500 to 400 adds nothing but becomes the new base for the next comparison.
    stats.Observe(view(400, "Won", {{0, "Completed"}, {1, "InRecovery"}})); // a timer skipped, the level leaving
    // Gold goes from 400 to 600, so 200 is earned; measured from the earlier 500 it would be 100.
    // Animal 1 turns Completed here and the repeat below must not count it again.
    stats.Observe(view(600, nullptr, {{0, "Completed"}, {1, "Completed"}}));
    stats.Observe(view(600, nullptr, {{0, "Completed"}, {1, "Completed"}}));
    EXPECT_EQ(stats.LevelsLost(), 1);
    EXPECT_EQ(stats.LevelsWon(), 1);
    EXPECT_EQ(stats.GoldEarned(), 200) << "spending is not earning";
    EXPECT_EQ(stats.AnimalsCompleted(), 1) << "animal 0 was completed before the run";
    // Actions stay at 0 because the statistics were only shown views and no driver acted.
    EXPECT_EQ(stats.SummaryLine(),
              "Autoplay summary: animals completed 1, levels won 1, levels lost 1, gold earned 200, actions 0");
}

} // namespace
} // namespace wildmend::testing
