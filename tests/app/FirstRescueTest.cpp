// The first rescue played end to end from a fresh save folder, by taps and drags
// on named elements only, deciding from the dump: the title, the map, the first
// marker, the drive, the level won by swaps, the drive to the centre, the rooms,
// the treatment won by merges, the drive home and the rewards. Played whole, and
// with the game shut down and booted again at three points of the rescue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/automation/UiLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "match3/BoardView.h"
#include "match3/model/Board.h"
#include "merge/BrickItem.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

// Plays one rescue four times, differing only in where the game is shut down and booted again.
// PlayFirstRescue holds the sequence: its helpers read the state with Dump, act with Tap and Drag,
// and wait with RunUntil for the effect of one step before the next begins. PlayLevel and
// PlayTreatment pick their moves from the same dumps. Event lines are moved into _lines before a
// restart and a new recorder is made after it, so the status list checked at the end spans both
// runs.
enum class RestartAt { Never, MapMidDrive, RoomTimer, MergePuzzle };

// Used as the trace text and as the test's name suffix, so each name must be unique and hold only
// letters, digits or underscores, as gtest demands.
const char* Name(RestartAt at) {
    switch (at) {
    case RestartAt::Never: return "Never";
    case RestartAt::MapMidDrive: return "MapMidDrive";
    case RestartAt::RoomTimer: return "RoomTimer";
    case RestartAt::MergePuzzle: return "MergePuzzle";
    }
    return "";
}

class FirstRescueTest : public GameFixture, public ::testing::WithParamInterface<RestartAt> {
protected:
    // The recorder is attached right after the boot, before the first tap, so that the first
    // status change is caught.
    void SetUp() override {
        BootGame({.WithDisplay = false});
        Listen();
    }

    // The animal events of this run of the game, kept across restarts.
    void Listen() {
        auto* recorder = GetEngine().CreateObject("Recorder")->AddComponent<EventRecorder>();
        // The rescue passes through several screens, and the recorder has to live through each
        // change between them.
        engine::DontDestroyOnLoad(&recorder->GetSceneObject());
        _recorder = recorder;
    }
    // The order matters: the lines are taken while the old recorder still exists, and Listen then
    // replaces the pointer, which belongs to the game that was shut down.
    void Restart() {
        Collect();
        RestartGame();
        Listen();
    }
    // Emptying the recorder after the copy lets this be called again at any time without adding a
    // line twice.
    void Collect() {
        if (_recorder) _lines.insert(_lines.end(), _recorder->Lines.begin(), _recorder->Lines.end());
        _recorder->Clear();
    }
    // The first animal's statuses in order, each once.
    std::vector<std::string> Statuses() {
        Collect();
        std::vector<std::string> statuses;
        for (const std::string& line : _lines) {
            // rfind from position 0 tests the start of the line only. The prefix has nine
            // characters, so "status 0 InSurgery" leaves "InSurgery" after substr(9).
            if (line.rfind("status 0 ", 0) != 0) continue;
            std::string status = line.substr(9);
            // Folds neighbouring repeats only, such as a status sent again when its timer ends. A
            // status that came back after another one would be listed twice and fail the final
            // comparison.
            if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
        }
        return statuses;
    }

    // Gives a copy of the first match, or null. Reading a key of that null result gives null
    // again, so a wait such as the one on Marker()["state"] simply stays false until the entry
    // appears. The entries themselves must have the key.
    static Json Where(const Json& list, const char* key, const Json& value) {
        for (const Json& entry : list)
            if (entry[key] == value) return entry;
        return nullptr;
    }
    Json Animal() { return Dump("animals")[0]; }
    // The empty answer lets this be asked before the first animal exists, when there is no status
    // text to get.
    std::string Status() { return Dump("animals").empty() ? "" : Animal()["Status"].get<std::string>(); }
    Json Marker() { return Where(Dump("map")["markers"], "animal", 0); }
    static bool Shown(std::string_view name) { return engine::UiLocator::FindCentre(name).has_value(); }
    // Waits for a popup's button, lets the popup finish opening, and presses it.
    void Press(const char* button, double seconds, const char* what) {
        RunUntil([button] { return Shown(button); }, seconds, what);
        StepSeconds(0.5);
        // A failed ASSERT leaves only this helper. The caller goes on with its next line, so one
        // failure here can be followed by others further down.
        ASSERT_TRUE(Tap(button)) << button;
    }
    void Show(GameState state) {
        RunUntilShown(state);
        EXPECT_EQ(Dump("game")["state"], GameManager::GetStateName(state));
    }

    void OpenMap() {
        Show(GameState::MainMenu);
        ASSERT_TRUE(Tap("PlayButton"));
        Show(GameState::Map);
    }
    // Play on the title takes the player back to the screen the game was left on.
    void PlayBackTo(GameState state) {
        Show(GameState::MainMenu);
        ASSERT_TRUE(Tap("PlayButton"));
        Show(state);
    }
    void OpenRescueCentre() {
        OpenMap();
        RunUntil([] { return Shown("RescueCentreButton"); }, 5, "the rescue centre's marker");
        ASSERT_TRUE(Tap("RescueCentreButton"));
        Show(GameState::RescueClinic);
    }

    // Greedy swaps over the dumped board: the swap whose first clear takes most
    // of what the goals still want, then most tiles.
    void PlayLevel() {
        // Each pass makes one swap or returns; the limit stops a level that never ends.
        for (int move = 0; move < 60; ++move) {
            // Rows read while tiles still move would not be the board the swap is made on. The
            // result is read after this wait too, as falling tiles may still finish the level.
            RunUntil([this] { return Dump("level")["animating"] == false; }, 10, "the board settling");
            const Json level = Dump("level");
            // Returns on a loss as well as a win; the caller checks which it was.
            if (level["result"] != "Playing") return;
            auto board = match3::Board::Parse(level["rows"].get<std::vector<std::string>>());
            ASSERT_TRUE(board);
            std::vector<std::string> wanted;
            for (const Json& goal : level["goals"])
                if (goal["type"] == "Collect" && goal["remaining"] > 0) wanted.push_back(goal["kind"]);
            std::optional<match3::Move> best;
            int bestScore = -1;
            for (const match3::Move& m : match3::FindValidSwaps(*board)) {
                // Each swap is tried on a copy, so the next candidate starts from the real board.
                match3::Board after = *board;
                std::swap(after.At(m.a), after.At(m.b));
                int score = 0;
                for (const auto& group : match3::FindMatches(after, {m.a, m.b})) {
                    bool goal = std::count(wanted.begin(), wanted.end(), std::string(match3::ToString(group.kind)));
                    // A wanted tile counts ten and any other one: three wanted tiles score 30 and
                    // beat a plain group of five, which scores 5.
                    score += static_cast<int>(group.cells.size()) * (goal ? 10 : 1);
                }
                // Starting from -1, even a score of 0 is taken. The strict comparison keeps the
                // first of equal swaps, so the same board gives the same choice.
                if (score > bestScore) best = m, bestScore = score;
            }
            ASSERT_TRUE(best) << "no swap on the board";
            ASSERT_TRUE(Drag(BoardView::CellName(best->a), BoardView::CellName(best->b)));
            // Gives the game time to take the drag in; asked at once, "animating" could still be
            // false from before the swap.
            StepFrames(3);
        }
        FAIL() << "the level did not end in 60 moves";
    }

    // Opens closed boxes and merges pairs: first a pair whose item a goal still
    // wants, else the highest pair below the highest goal.
    void PlayTreatment(int merges = 1000) {
        // Steps also count taps and waits, while merges counts drags only. The default of 1000
        // can't be used up in 400 steps, so such a run ends by the treatment's result or fails; a
        // call with 2 stops after two merges with the puzzle still open.
        for (int step = 0; step < 400 && merges > 0; ++step) {
            const Json merge = Dump("merge");
            ASSERT_FALSE(merge.is_null()) << "not on the merge screen";
            if (merge["treatment"]["result"] != "playing") return;
            if (Shown("NewItemWindow")) {
                ASSERT_TRUE(Tap("NewItemWindow"));
                StepSeconds(0.3);
                continue;
            }
            std::vector<int> wanted;
            int top = 0;
            for (const Json& goal : merge["treatment"]["goals"]) {
                // The item's enum number serves as its level, the same scale as "level" in the
                // dumped cells.
                int level = static_cast<int>(*ParseBrickItem(goal["item"].get<std::string>()));
                top = std::max(top, level);
                if (goal["remaining"] > 0) wanted.push_back(level);
            }
            std::string closed;
            std::vector<std::vector<std::string>> open(16);
            for (const Json& cell : merge["cells"]) {
                if (cell["state"] == "closed" && closed.empty()) closed = cell["brick"];
                int level = cell["level"];
                // The bounds keep -1, an empty cell, and levels past the sixteen lists from being
                // used as an index.
                if (cell["state"] == "open" && level >= 0 && level < 16) open[level].push_back(cell["brick"]);
            }
            // One box is opened for each pass, since the dump is out of date after the tap. Boxes
            // come before merges.
            if (!closed.empty()) {
                ASSERT_TRUE(Tap(closed));
                StepSeconds(0.3);
                continue;
            }
            int pick = -1, pickScore = -1;
            // Merging two bricks gives the next level, so a pair at the top goal's level would
            // overshoot it and is left alone.
            for (int level = 0; level < top; ++level) {
                if (open[level].size() < 2) continue;
                // With level 2 still wanted and a top goal of 5 already met, a pair at level 1
                // scores 101 and goes before a pair at level 4, which scores 4.
                int score = std::count(wanted.begin(), wanted.end(), level + 1) ? 100 + level : level;
                if (score > pickScore) pick = level, pickScore = score;
            }
            if (pick < 0) {
                StepSeconds(0.5); // the next brick comes
                continue;
            }
            ASSERT_TRUE(Drag(open[pick][0], open[pick][1]));
            StepSeconds(0.6);
            --merges;
        }
        // With merges at 0 the caller's limit was reached, which is no failure.
        if (merges > 0) FAIL() << "the treatment did not end";
    }
    // The level of the brick in each cell of the merge board, -1 for none.
    std::vector<int> Levels() {
        std::vector<int> levels;
        // Kept in a local because the loop below refers into it. The levels come in the dump's
        // order, so two results can be compared cell by cell.
        const Json merge = Dump("merge");
        for (const Json& cell : merge["cells"]) levels.push_back(cell["level"]);
        return levels;
    }

    // The wait on the status proves that the room took the card, which a successful drag alone
    // does not.
    void DropCard(const char* room, const char* status) {
        RunUntil([] { return Shown("Animal_0"); }, 5, "the card");
        ASSERT_TRUE(Drag("Animal_0", room));
        RunUntil([&] { return Status() == status; }, 2, status);
    }
    // The room's timer is not read; its end is seen by "nextDrop" changing to the following stop.
    void WaitForRoomTimer(const char* nextDrop) {
        RunUntil([&] { return Dump("rescueCentre")["nextDrop"] == nextDrop; }, 15, nextDrop);
    }

    void PlayFirstRescue(RestartAt restartAt) {
        SCOPED_TRACE(Name(restartAt));
        // Made before the first tap and kept to the end, so the error check covers the restart as
        // well.
        engine::LogCapture log;
        OpenMap();
        const Json start = Dump("resources");
        RunUntil([this] { return !Marker().is_null(); }, 10, "the first marker");
        const Json animal = Animal();
        // The rewards are read from the animal, so the totals expected at the end follow its data.
        const int gold = animal["Reward1"]["Quantity"], water = animal["Reward2"]["Quantity"],
                  food = animal["Reward3"]["Quantity"];
        EXPECT_EQ(animal["Reward1"]["Commodity"], "Gold");

        // The marker sends the vehicle; at the animal the rescue popup starts the level.
        ASSERT_TRUE(Tap("AnimalMarker0"));
        EXPECT_EQ(Status(), "WaitingRescue");
        RunUntil([this] { return Marker()["state"] == "ReadyForRescue"; }, 90, "the vehicle at the animal");
        ASSERT_TRUE(Tap("AnimalMarker0"));
        Press("RescueButton", 2, "the rescue popup");
        Show(GameState::Match3Game);
        PlayLevel();
        EXPECT_EQ(Dump("level")["result"], "Won");
        // The rescue's level pays its first win and stars like any other.
        const int levelGold = Dump("level")["rewardGold"];
        EXPECT_GT(levelGold, 0);
        Press("WinToMapButton", 5, "the level's win popup");
        EXPECT_EQ(Status(), "InRescueVehicle");
        Show(GameState::Map);

        // The drive to the centre.
        if (restartAt == RestartAt::MapMidDrive) {
            StepSeconds(2);
            // These two checks make sure the restart really falls within the drive; after its end
            // the case would prove nothing.
            ASSERT_EQ(Status(), "InRescueVehicle");
            ASSERT_TRUE(Animal()["StatusTimerActive"]);
            Restart();
            // Asked before the map is opened, so the status comes from the save.
            EXPECT_EQ(Status(), "InRescueVehicle") << "still on its way";
            OpenMap();
            RunUntil([this] { return !Marker().is_null(); }, 2, "the riding marker");
            EXPECT_EQ(Dump("map")["vehicle"]["assignedAnimal"], 0);
        }
        RunUntil([this] { return Status() == "InReception"; }, 90, "the drive to the centre");
        RunUntil([] { return Shown("RescueCentreButton"); }, 5, "the rescue centre's marker");
        ASSERT_TRUE(Tap("RescueCentreButton"));
        Show(GameState::RescueClinic);
        EXPECT_EQ(Where(Dump("rescueCentre")["cards"], "animal", 0)["room"], "Reception");

        DropCard("ExaminationRoom", "InExamination");
        if (restartAt == RestartAt::RoomTimer) {
            StepSeconds(4);
            // An unchanged end time shows that the timer was neither started again nor held while
            // the game was down.
            const Json ends = Animal()["StatusChangeTime"];
            Restart();
            EXPECT_EQ(Status(), "InExamination");
            EXPECT_TRUE(Animal()["StatusTimerActive"]) << "the room timer goes on";
            EXPECT_EQ(Animal()["StatusChangeTime"], ends) << "from where it was, by the clock";
            PlayBackTo(GameState::RescueClinic);
            const Json card = Where(Dump("rescueCentre")["cards"], "animal", 0);
            EXPECT_EQ(card["room"], "Examination");
            // Four of the ten seconds were over before the restart. Above 0.5 means the timer
            // still runs, and below 6.0 that it did not start over.
            EXPECT_GT(card["timerLeft"].get<double>(), 0.5);
            EXPECT_LT(card["timerLeft"].get<double>(), 6.0) << "less than the six seconds left at the restart";
        }
        WaitForRoomTimer("Surgery");
        // The status stays InExamination until the treatment is won, so DropCard's last wait
        // passes at once here; the merge screen is the real sign that the drop worked.
        DropCard("TreatmentRoom", "InExamination");
        Show(GameState::MergeGame);
        StepSeconds(0.5);
        if (restartAt == RestartAt::MergePuzzle) {
            // Two merges make the board differ from a new one, so a puzzle dealt afresh can't pass
            // for the kept one.
            PlayTreatment(2);
            const std::vector<int> board = Levels();
            Restart();
            EXPECT_EQ(Status(), "InExamination");
            PlayBackTo(GameState::MergeGame);
            StepSeconds(0.5);
            EXPECT_EQ(Levels(), board) << "the board as it was left";
        }
        PlayTreatment();
        EXPECT_EQ(Dump("merge")["treatment"]["result"], "won");
        Press("WinToRescueCentreButton", 5, "the treatment's win popup");
        EXPECT_EQ(Status(), "InSurgery");
        Show(GameState::RescueClinic);

        WaitForRoomTimer("Recovery");
        // Read after surgery and before the drop, so the difference is what recovery used: ten
        // seconds at one food and two water, 10 and 20.
        const Json before = Dump("resources");
        DropCard("RecoveryRoom", "InRecovery");
        WaitForRoomTimer("RescueVehicleRC");
        const Json after = Dump("resources");
        EXPECT_EQ(after["Food"], before["Food"].get<int>() - 10) << "one food a second";
        EXPECT_EQ(after["Water"], before["Water"].get<int>() - 20) << "two water a second";

        // The vehicle bay: the driver says goodbye and the game goes back to the map.
        RunUntil([] { return Shown("VehicleBay"); }, 30, "the truck in the bay");
        DropCard("VehicleBay", "ReturningToNature");
        Show(GameState::Map);
        // The map uses the same marker state for arriving home as for arriving at the animal.
        RunUntil([this] { return Marker()["state"] == "ReadyForRescue"; }, 90, "the drive home");
        ASSERT_TRUE(Tap("AnimalMarker0"));
        Press("CollectButton", 2, "the rewards popup");
        RunUntil([this] { return Status() == "Completed"; }, 5, "the rewards collected");
        const Json end = Dump("resources");
        EXPECT_EQ(end["Gold"], start["Gold"].get<int>() + levelGold + gold) << "the gold is paid";
        // Water and food are counted from after recovery, since what it used would spoil a sum
        // from the start; gold is counted from the start.
        EXPECT_EQ(end["Water"], after["Water"].get<int>() + water);
        EXPECT_EQ(end["Food"], after["Food"].get<int>() + food);

        // A rescued raccoon brings the shop's offer; closed, the game goes on with the puppy.
        Press("OfferClose", 5, "the offer");
        StepSeconds(0.5);
        EXPECT_FALSE(Dump("popups")["shopDialogOpen"]);
        EXPECT_TRUE(Dump("map")["popups"].empty()) << "no popup is left over the map";
        RunUntil([this] { return !Where(Dump("map")["markers"], "animal", 1).is_null(); }, 5, "the next marker");
        ASSERT_TRUE(Tap("AnimalMarker1"));
        RunUntil([this] { return Dump("animals")[1]["Status"] == "WaitingRescue"; }, 2, "the vehicle sent again");

        // Repeats are folded, so one list holds for all four runs, with or without a restart.
        EXPECT_EQ(Statuses(), (std::vector<std::string>{"WaitingRescue", "InRescueVehicle", "InReception",
                                                        "InExamination", "InSurgery", "InRecovery",
                                                        "ReturningToNature", "Completed"}));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    }

    // Owned by its scene object, so it is valid only until the game is restarted.
    EventRecorder* _recorder = nullptr;
    std::vector<std::string> _lines;
};

TEST_P(FirstRescueTest, PlayedByTouchesFromAFreshSave) { PlayFirstRescue(GetParam()); }

// The last argument names each run, giving for example PlayedByTouchesFromAFreshSave/MapMidDrive,
// which can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(RestartPoints, FirstRescueTest,
                         ::testing::Values(RestartAt::Never, RestartAt::MapMidDrive, RestartAt::RoomTimer,
                                           RestartAt::MergePuzzle),
                         [](const auto& info) { return std::string(Name(info.param)); });

} // namespace
} // namespace wildmend::testing
