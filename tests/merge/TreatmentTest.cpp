/*
 * Plays the treatment of an animal by touches on the headless game and reads the outcome from the
 * panel, the popups, the events and the dump. The tests without a fixture look at the goal sets
 * alone, from the shipped table or from damaged text, and at the limits of a goal counter. The
 * others boot the game, enter the merge screen for an animal Id and wait until the goals popup is
 * up or tapped away, since it holds the board's touches. Board, goals and merge level live in the
 * save, so leaving, a kill and a second treatment are followed through several entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animals/AnimalManager.h"
#include "audio/AudioManager.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "flow/GuiManager.h"
#include "merge/DumpMerge.h"
#include "merge/MergeCoinsTip.h"
#include "merge/MergeController.h"
#include "merge/MergeGameGoalItem.h"
#include "merge/MergeGameGoals.h"
#include "merge/MergeWorld.h"
#include "merge/PanelMergeGame.h"
#include "merge/PopupMergeGameLose.h"
#include "merge/PopupMergeGameWin.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "merge/PopupMergeSettings.h"
#include "merge/ScoreFX.h"
#include "engine/ui/UiRect.h"
#include "persistence/ResourceManager.h"
#include "persistence/UserProgress.h"
#include "support/ContentProbe.h"

namespace wildmend::testing {
namespace {

using engine::Vector2Int;
using Item = BrickItem;
using Result = PanelMergeGame::Result;

// Counts the two events of a collected goal item: the first comes as the brick leaves the board,
// the second when the flying item reaches its counter, so Pre can be ahead of Arrived. The
// listeners are added in Awake, so what was raised before the component was added is not counted,
// and they are removed in OnDestroy so that no event calls a destroyed recorder.
class GoalRecorder : public engine::Component {
public:
    int Pre = 0, Arrived = 0;
    void OnPre(const PreGoalItemCollectedEvent&) { ++Pre; }
    void OnArrived(const GoalItemCollectedEvent&) { ++Arrived; }

protected:
    void Awake() override {
        Events::Instance().AddListener<PreGoalItemCollectedEvent>(this, &GoalRecorder::OnPre, false);
        Events::Instance().AddListener<GoalItemCollectedEvent>(this, &GoalRecorder::OnArrived, false);
    }
    void OnDestroy() override {
        Events::Instance().RemoveListener<PreGoalItemCollectedEvent>(this, &GoalRecorder::OnPre);
        Events::Instance().RemoveListener<GoalItemCollectedEvent>(this, &GoalRecorder::OnArrived);
    }
};

// Adds the ways into a treatment and the moves on its board to what MergeWorld offers. The
// inherited SetUp boots the game, so each test starts with a game of its own.
class TreatmentTest : public MergeWorld {
protected:
    // An animal whose examination is over, ready for its treatment.
    std::shared_ptr<AnimalData> ExaminedAnimal() {
        RunUntilShown(GameManager::GameState::MainMenu);
        AnimalManager* animals = AnimalManager::Instance();
        auto animal = animals->CreateNewRandomAnimal();
        // The status is set by hand, which spares the test the rescue and the drive that would
        // lead up to it.
        animals->ChangeStatus(animal, AnimalStatus::InExamination);
        return animal;
    }
    // Into the treatment of animal for the player's merge level, past the first fill.
    void Treat(const std::shared_ptr<AnimalData>& animal, int mergeLevel) {
        RunUntilShown(GameManager::GameState::MainMenu);
        // The level has to be set before the merge screen is entered, since the goals and the
        // merges allowed belong to it. SetMergeLevel only raises: a level below the player's
        // present one changes nothing.
        SetMergeLevel(mergeLevel);
        // Without an animal the number 99 is passed, so the event still has an Id to carry.
        GuiManager::Instance()->OnGoToMergeGameEvent(animal ? animal->Id : 99);
        RunUntilShown(GameManager::GameState::MergeGame);
        StepSeconds(0.5);
        PastTheGoals();
    }
    // The way a player gets there: the first animal examined in the rescue
    // centre, then its card dragged onto the treatment room.
    std::shared_ptr<AnimalData> TreatFromRescueCentre(int mergeLevel) {
        RunUntilShown(GameManager::GameState::MainMenu);
        SetMergeLevel(mergeLevel);
        Tap("PlayButton");
        RunUntilShown(GameManager::GameState::Map);
        AnimalManager* animals = AnimalManager::Instance();
        // Polls for the first animal, as the map brings it after a while: up to 900 frames, and no
        // longer than needed.
        for (int i = 0; i < 900 && animals->Animals().empty(); ++i) StepFrames(1);
        EXPECT_FALSE(animals->Animals().empty()) << "no first animal";
        auto animal = animals->Animals().front();
        animals->ChangeStatus(animal, AnimalStatus::InExamination);
        Tap("RescueCentreButton");
        RunUntilShown(GameManager::GameState::RescueClinic);
        StepSeconds(10.5);
        // The cards take a slower drag than the bricks.
        DragTo(Centre("Animal_" + std::to_string(animal->Id)), Centre("TreatmentRoom"), 12);
        RunUntilShown(GameManager::GameState::MergeGame);
        StepSeconds(0.5);
        PastTheGoals();
        return animal;
    }
    // Looked up at each call, so after a retry or a restart it gives the panel that is in the
    // scene then. The result is dereferenced, so the merge screen must be up.
    PanelMergeGame& Panel() { return *engine::FindObjectOfType<PanelMergeGame>(); }
    // Finds the counter by comparing its goal type with the item's number, and passes over empty
    // slots. It gives nullptr for an item the level does not ask for, which callers that use the
    // pointer at once must rule out by their choice of level.
    MergeGameGoalItem* Counter(Item item) {
        for (const auto& counter : Panel().GoalItems())
            if (counter && counter->GoalType() == static_cast<int>(item)) return counter.Get();
        return nullptr;
    }
    // Opens the bricks of cells and gives them time to settle.
    void OpenAll(std::initializer_list<std::pair<int, int>> cells) {
        // Open taps only bricks that are present and still closed, so a cell named twice is not
        // tapped shut or dragged. One wait at the end serves all the cells.
        for (auto [r, c] : cells) Open(r, c);
        StepSeconds(0.5);
    }
    // Drags one brick onto another, with x as the row and y as the column. Both are found by name
    // when the drag starts, so both must still be on the board. The first merge that makes an item
    // of a new kind puts its preview over the board, and that has to be tapped away or it would
    // take the next drag.
    void Merge(Vector2Int from, Vector2Int to) {
        Drag(Brick(from.x, from.y), Brick(to.x, to.y));
        DismissPreview();
    }
    // The flag true lets it find a popup that is not shown yet, which the tests need to watch one
    // appear.
    template <class T> T* Find() { return engine::FindObjectOfType<T>(true); }
};

TEST(MergeGameGoals, TheShippedTableIsTheNineSetsWithTheMergesTheirRuleGives) {
    const std::vector<std::vector<Item>> items = {
        {Item::Scissors, Item::Scissors, Item::Stethoscope},
        {Item::Stethoscope, Item::Stethoscope, Item::Pills},
        {Item::Pills, Item::Pills, Item::Pills},
        {Item::Injection, Item::Injection},
        {Item::Injection, Item::Clipboard, Item::Thermometer},
        {Item::Thermometer, Item::Medicine},
        {Item::XRay},
        {Item::HeartMonitor},
        {Item::DripFeeder}};
    // The numbers fit one rule: the nth item costs 2^n - 1 merges, and the set gets the next
    // multiple of 5 above the sum. Two scissors and a stethoscope cost 1 + 1 + 3 = 5 and get 10;
    // three pills cost 3 x 7 = 21 and get 25; an x-ray alone costs 255 and gets 260. A sum that is
    // itself a multiple of 5 still moves up, so there is some slack in each set.
    const std::vector<int> merges = {10, 15, 25, 35, 110, 195, 260, 515, 1025};
    auto table = MergeGameGoals::LoadTable();
    ASSERT_EQ(table.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // The count read from the table and the one worked out by the rule are compared with the
        // same number, so neither the file nor the rule can drift from the other unnoticed.
        EXPECT_EQ(table[i].MaxAttempts(), merges[i]) << "merge level " << i;
        EXPECT_EQ(MergeGameGoals::MergesAllowedFor(items[i]), merges[i]) << "merge level " << i;
        EXPECT_EQ(table[i].BricksRequired(), MergeGameGoals(0, 0, items[i]).BricksRequired()) << i;
    }
    using Pairs = std::vector<std::pair<Item, int32_t>>;
    EXPECT_EQ(table[0].BricksRequired(), (Pairs{{Item::Scissors, 2}, {Item::Stethoscope, 1}}));
    EXPECT_EQ(MergeGameGoals(0, 5, {Item::Pills, Item::Scissors, Item::Pills}).BricksRequired(),
              (Pairs{{Item::Pills, 2}, {Item::Scissors, 1}}))
        << "counted in the order of first occurrence";
    EXPECT_TRUE(MergeGameGoals(0, 5, {}).BricksRequired().empty());
}

TEST(MergeGameGoals, BadSetsAreSkippedAndBadMergeCountsFollowTheRule) {
    engine::LogCapture log;
    auto table = MergeGameGoals::ParseTable(nlohmann::ordered_json::parse(R"({"goals": [
        {"items": ["Pills", "Pills", "Pills"], "merges": -3},
        {"items": ["Scalpel"]},
        {"items": [4]},
        {"items": []},
        "Pills",
        {"items": ["XRay"], "merges": 7}]})"));
    // Of the six entries only the first and the last give a set. The last keeps its own 7 merges,
    // although the rule would give an x-ray 260: a valid count in the table wins over the rule.
    ASSERT_EQ(table.size(), 2u);
    // The count of -3 is refused but the set is kept, with the 25 that the rule gives for three
    // pills.
    EXPECT_EQ(table[0].MaxAttempts(), 25);
    EXPECT_EQ(table[1].MaxAttempts(), 7);
    // Four lines for the skipped entries and one for the refused count of -3.
    EXPECT_EQ(log.Count("MergeGameGoals: set"), 5);

    // Whatever stands under "merges", the set survives with the rule's count: one pair of scissors
    // costs 1 merge, and the next multiple of 5 is 5. Just one line naming the field is logged for
    // each value.
    for (const auto& value : test::HostileValues()) {
        log.Clear();
        auto set = MergeGameGoals::ParseTable(
            nlohmann::ordered_json::parse(R"({"goals": [{"items": ["Scissors"], "merges": )" + value.Text + "}]}"));
        ASSERT_EQ(set.size(), 1u) << value.Name;
        EXPECT_EQ(set[0].MaxAttempts(), 5) << value.Name;
        EXPECT_EQ(log.Count("\"merges\""), 1) << value.Name;
    }
}

TEST(MergeGameGoals, AnUnreadableTableGivesOneEasySetAndAnErrorLine) {
    for (const auto& content : test::UnreadableContent()) {
        // Each text gets a content root and a log of its own, so the table and the lines of one
        // round cannot pass for those of the next.
        test::TempContentRoot root;
        root.Write(MergeGameGoals::TABLE, content.Text);
        engine::LogCapture log;
        auto table = MergeGameGoals::LoadTable();
        // The table is not left empty, so a treatment has a set to play even when the content is
        // damaged.
        ASSERT_EQ(table.size(), 1u) << content.Name;
        EXPECT_EQ(table[0].MaxAttempts(), 10) << content.Name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGameGoals: no goal sets")) << content.Name;
    }
}

TEST(MergeGameGoalItem, CountsStayWithinZeroAndNinetyNine) {
    engine::Engine engine;
    auto* item = engine.CreateObject("Item")->AddComponent<MergeGameGoalItem>();
    // 150 is cut to 99 and -4 raised to 0, while 3 is inside the range and stays.
    for (auto [given, kept] : {std::pair{150, 99}, {-4, 0}, {3, 3}}) {
        item->InitGoalItem(2, {}, given);
        EXPECT_EQ(item->NumItems(), kept) << given;
    }
    item->InitGoalItem(2, {}, 1);
    // The second decrement meets a count of 0 and has to leave it there, not at -1.
    item->DecNumItems();
    item->DecNumItems();
    EXPECT_EQ(item->NumItems(), 0);
}

TEST_F(TreatmentTest, WinningByDragsTreatsTheAnimalOnceAndGoesBackToTheCentre) {
    auto animal = TreatFromRescueCentre(0);
    EXPECT_EQ(AnimalManager::Instance()->CurrentAnimalInMergeGame(), animal->Id);
    PanelMergeGame& panel = Panel();
    GameController& game = *Game();
    // Added only once the merge screen is up, so both counts start at 0 with the first merge
    // below.
    auto& goals = *GetEngine().CreateObject("Goals")->AddComponent<GoalRecorder>();
    EXPECT_EQ(panel.CurrentAnimalType(), animal->Type);
    EXPECT_EQ(panel.NumMergesRemaining(), 10);
    EXPECT_EQ(Counter(Item::Scissors)->NumItems(), 2);
    EXPECT_EQ(Counter(Item::Stethoscope)->NumItems(), 1);
    // Eight open boxes are four pairs: two for the scissors asked for, and two more to build the
    // stethoscope from.
    OpenAll({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}});

    // The first two scissors are collected: they leave the board and fly to their counter.
    Merge({1, 0}, {1, 1});
    EXPECT_EQ(game.BrickAt({1, 1}), nullptr);
    // The counter's number falls with the merge itself, before the item has flown there, so the
    // logic does not wait for the animation.
    EXPECT_EQ(Counter(Item::Scissors)->NumItems(), 1);
    EXPECT_EQ(goals.Pre, 1);
    EXPECT_EQ(goals.Arrived, 0) << "still flying";
    // Short enough to fall within the flight: the effect must exist and the animal must still be
    // idle.
    StepSeconds(0.4);
    ASSERT_NE(engine::FindObjectOfType<ScoreFX>(), nullptr) << "the scissors fly to their counter";
    EXPECT_TRUE(panel._animalJump->IsInState("Idle"));
    // Waits for the event, not for a fixed time, because the hop is looked for two frames after
    // the arrival and a longer wait could miss it.
    for (int i = 0; i < 90 && goals.Arrived == 0; ++i) StepFrames(1);
    EXPECT_EQ(goals.Arrived, 1);
    StepFrames(2);
    EXPECT_TRUE(panel._animalJump->IsInState("Jump")) << "the animal hops when its item arrives";
    StepSeconds(1);
    EXPECT_EQ(Counter(Item::Scissors)->_txtNumItems->GetText(), "1");
    Merge({1, 2}, {1, 3});
    EXPECT_EQ(Counter(Item::Scissors)->NumItems(), 0);

    // Scissors are done: later ones stay, and count only as merges.
    Merge({2, 0}, {2, 1});
    Merge({2, 2}, {2, 3});
    ASSERT_NE(game.BrickAt({2, 1}), nullptr);
    EXPECT_EQ(game.BrickAt({2, 1})->Level(), 1);
    EXPECT_EQ(goals.Pre, 2);
    // 10 merges less the two collected and the two that stayed on the board. Pre is still 2, so a
    // merge is charged whether or not it serves a goal.
    EXPECT_EQ(panel.NumMergesRemaining(), 6);
    EXPECT_EQ(panel.GetResult(), Result::Playing);

    // Two scissors make the stethoscope: won with 5 of the 10 merges.
    Merge({2, 1}, {2, 3});
    EXPECT_EQ(panel.GetResult(), Result::Won);
    EXPECT_EQ(panel.NumMergesRemaining(), 5);
    EXPECT_TRUE(game.IsBoardStopped());
    // The level goes up at the moment of winning, before the popup is shown or a button is tapped.
    EXPECT_EQ(ResourceManager::Instance()->PlayerMergeLevel(), 1);
    auto dump = DumpMerge()["treatment"];
    EXPECT_EQ(dump["result"], "won");
    EXPECT_EQ(dump["mergesLeft"], 5);
    EXPECT_EQ(dump["goals"][1]["item"], "Stethoscope");
    EXPECT_EQ(dump["goals"][1]["remaining"], 0);

    // A merge raised after the end changes nothing: no second level, no negative count.
    Events::Instance().Raise(std::make_shared<MergeBrickEvent>(game.BrickAt({1, 1}), Vector2Int{1, 1}, engine::Vector2{}));
    EXPECT_EQ(panel.NumMergesRemaining(), 5);
    EXPECT_EQ(ResourceManager::Instance()->PlayerMergeLevel(), 1);

    // The popup follows the last merge after a pause, so it is looked for a second later.
    StepSeconds(1);
    auto* win = Find<PopupMergeGameWin>();
    ASSERT_TRUE(win && win->IsShown());
    EXPECT_THAT(win->_txtMessage->GetText(), ::testing::HasSubstr(std::string(ToString(animal->Type))));
    EXPECT_FALSE(engine::UiLocator::FindCentre("WinToMapButton")) << "only the way to the rescue centre";
    Tap("WinToRescueCentreButton");
    RunUntilShown(GameManager::GameState::RescueClinic);
    // The win moves the animal on to surgery, and the rescue centre's card must agree with the
    // record.
    EXPECT_EQ(animal->Status, AnimalStatus::InSurgery);
    EXPECT_EQ(GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump()["rescueCentre"]["cards"][0]["room"], "Surgery");
    EXPECT_EQ(ResourceManager::Instance()->PlayerMergeLevel(), 1);
    EXPECT_TRUE(UserProgress::Current().GetGameState("MergeGame1")->bricks.empty()) << "the next treatment starts anew";
}

TEST_F(TreatmentTest, RunningOutOfMergesLosesOnceAndTryingAgainTreatsTheSameAnimalAfresh) {
    auto animal = ExaminedAnimal();
    Treat(animal, 0);
    PanelMergeGame& panel = Panel();
    OpenAll({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1},
             {2, 2}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}, {4, 1}, {4, 2}, {4, 3}});
    // Each row gives two merges, so five rows use up all 10. They make ten scissors: the first two
    // are collected, but no stethoscope is made, so the goals stay open when the merges run out.
    for (int r = 0; r < 5; ++r) {
        Merge({r, 0}, {r, 1});
        Merge({r, 2}, {r, 3});
    }
    EXPECT_EQ(panel.GetResult(), Result::Lost);
    EXPECT_EQ(panel.NumMergesRemaining(), 0);
    EXPECT_EQ(ResourceManager::Instance()->PlayerMergeLevel(), 0);
    Events::Instance().Raise(std::make_shared<MergeBrickEvent>(Game()->BrickAt({4, 3}), Vector2Int{4, 3}, engine::Vector2{}));
    EXPECT_EQ(panel.NumMergesRemaining(), 0) << "never below 0";
    EXPECT_EQ(panel.GetResult(), Result::Lost);

    StepSeconds(1);
    auto* lose = Find<PopupMergeGameLose>();
    ASSERT_TRUE(lose && lose->IsShown());
    EXPECT_EQ(lose->_txtMessage->GetText(), "The " + std::string(ToString(animal->Type)) +
                                                " still needs you. Shall we try again?");
    Tap("MergeLoseRetryButton");
    // The old merge screen is still the current state when the button is tapped. Without these
    // frames RunUntilShown could return at once, before the change has begun.
    StepFrames(2);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(0.5);
    // Panel() is asked again here, since the reference taken before the retry belongs to the
    // treatment that was lost.
    EXPECT_EQ(Panel().CurrentAnimalType(), animal->Type);
    EXPECT_EQ(Panel().NumMergesRemaining(), 10);
    EXPECT_EQ(Panel().GetResult(), Result::Playing);
    EXPECT_EQ(AnimalManager::Instance()->CurrentAnimalInMergeGame(), animal->Id);
    EXPECT_EQ(animal->Status, AnimalStatus::InExamination);
    // All 25 cells hold a closed box again, those emptied or merged before included.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            ASSERT_NE(BrickAt(r, c), nullptr);
            EXPECT_EQ(BrickAt(r, c)->Level(), 0) << "a new board";
        }
}

// Leaving the treatment and coming back, or a kill, gives nothing back: the
// merges left and the goals are kept with the board, and a box opened just
// before a kill is still open.
TEST_F(TreatmentTest, MergesLeftGoalsAndAnOpenedBoxAreKeptWhenLeftAndAfterAKill) {
    auto animal = ExaminedAnimal();
    Treat(animal, 0);
    // Two pairs: both merges make scissors that are collected, which leaves 8 of the 10 merges, no
    // scissors to find and one stethoscope.
    OpenAll({{1, 0}, {1, 1}, {2, 0}, {2, 1}});
    Merge({1, 0}, {1, 1});
    Merge({2, 0}, {2, 1});
    ASSERT_EQ(Panel().NumMergesRemaining(), 8);
    ASSERT_EQ(Counter(Item::Scissors)->NumItems(), 0);
    // Reads everything through Panel() and Counter(), so it sees the treatment just entered. An
    // ASSERT in here ends only the lambda, and the test goes on after it.
    auto expectKept = [this](const char* when) {
        EXPECT_EQ(Panel().NumMergesRemaining(), 8) << when;
        EXPECT_EQ(Panel().BricksCollected(1), 2) << when;
        ASSERT_TRUE(Counter(Item::Scissors) && Counter(Item::Stethoscope)) << when;
        EXPECT_EQ(Counter(Item::Scissors)->NumItems(), 0) << when;
        EXPECT_EQ(Counter(Item::Stethoscope)->NumItems(), 1) << when;
        EXPECT_EQ(Panel().GetResult(), Result::Playing) << when;
    };
    // Goes by way of the main menu, where a restarted game begins. The animal's pointer dates from
    // before the kill, so just its Id is used, by which the loaded game finds its own record.
    auto enterAgain = [&] {
        RunUntilShown(GameManager::GameState::MainMenu);
        GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
        RunUntilShown(GameManager::GameState::MergeGame);
        StepSeconds(0.5);
        PastTheGoals();
    };

    GuiManager::Instance()->OnGoToRescueCentreEvent();
    RunUntilShown(GameManager::GameState::RescueClinic);
    GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(0.5);
    PastTheGoals();
    expectKept("left and entered again");

    // The box must be there and closed, or Open would do nothing and the check after the kill
    // would prove nothing.
    ASSERT_NE(BrickAt(3, 0), nullptr);
    ASSERT_FALSE(BrickAt(3, 0)->Open());
    Open(3, 0);
    // Only the few frames of the tap itself lie between opening and kill, so the open box must
    // have been saved without the screen being left.
    KillAndRestartGame();
    enterAgain();
    expectKept("after a kill");
    ASSERT_NE(BrickAt(3, 0), nullptr);
    EXPECT_TRUE(BrickAt(3, 0)->Open()) << "the box opened just before the kill";
    EXPECT_EQ(BrickAt(1, 1), nullptr) << "the collected scissors stay gone";
}

// The popups' lines ask for the animal in the form their sentence needs
// ("{0:Dieser}"), which a plain "{0}" replacement would leave standing.
TEST_F(TreatmentTest, ThePopupsNameTheAnimalInTheFormTheirLanguageAsksFor) {
    const struct {
        const char* Language;
        AnimalType Type;
        std::string Goals, Lost;
    } cases[] = {
        {"de", AnimalType::Raccoon, "Dieser Waschbär braucht dich! Kombiniere diese Sachen:",
         "Der Waschbär braucht dich! Noch ein Versuch?"},
        {"es", AnimalType::Puppy, "¡Este cachorro necesita tu ayuda! Fusiona estos objetos para curarlo:",
         "El cachorro aún te necesita. ¿Otro intento?"},
    };
    for (const auto& c : cases) {
        // The language is chosen at boot, so each case needs the game shut down and started again.
        ShutDownGame();
        BootGame({.WithDisplay = false, .Language = c.Language});
        auto animal = ExaminedAnimal();
        // The animal comes with a random type, so the one whose name the expected sentence holds
        // is set before the treatment reads it.
        animal->Type = c.Type;
        GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
        RunUntilShown(GameManager::GameState::MergeGame);
        auto* goals = Find<PopupMergeGoalsRequired>();
        ASSERT_NE(goals, nullptr);
        for (int i = 0; i < 120 && !goals->IsShown(); ++i) StepFrames(1);
        EXPECT_EQ(goals->_txtMessage->GetText(), c.Goals) << c.Language;
        auto* lost = Find<PopupMergeGameLose>();
        ASSERT_NE(lost, nullptr);
        // Shown directly, without playing a losing game. It is handed the type's plain name, such
        // as "Raccoon", and has to turn that into "Der Waschbär" here, while the goals line above
        // says "Dieser Waschbär".
        lost->Show();
        lost->UpdateAnimalTypeInMessage(std::string(ToString(c.Type)));
        StepSeconds(0.5);
        EXPECT_EQ(lost->_txtMessage->GetText(), c.Lost) << c.Language;
    }
}

TEST_F(TreatmentTest, TheGoalsPopupStaysUntilTappedHoldsTheBoardAndComesBackFromTheGoalStrip) {
    auto animal = ExaminedAnimal();
    RunUntilShown(GameManager::GameState::MainMenu);
    // This level asks for three different items, so the popup has three entries to show.
    SetMergeLevel(4);
    GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
    RunUntilShown(GameManager::GameState::MergeGame);
    auto* popup = Find<PopupMergeGoalsRequired>();
    ASSERT_NE(popup, nullptr);
    // The popup exists from the start but comes up a little after the board, hence the polling
    // that follows.
    EXPECT_FALSE(popup->IsShown());
    for (int i = 0; i < 120 && !popup->IsShown(); ++i) StepFrames(1);
    ASSERT_TRUE(popup->IsShown());
    ASSERT_EQ(popup->Items().size(), 3u) << "Injection, Clipboard, Thermometer";
    EXPECT_EQ(popup->_txtMessage->GetText(), "This " + std::string(ToString(animal->Type)) +
                                                 " needs your help! Merge these to treat it:");
    // Checked in the first frame it is shown, when the fade in has just begun.
    EXPECT_TRUE(popup->IsFading());
    StepSeconds(30);
    EXPECT_FLOAT_EQ(popup->_canvasPopup->Alpha, 1);
    EXPECT_TRUE(popup->IsShown()) << "no time limit: it waits for the player";

    // The touch lands on the centre of a closed box while the popup is up, so one tap tests both
    // that the popup goes and that the box behind it gets nothing.
    Tap(Brick(4, 2));
    StepSeconds(0.5);
    EXPECT_FALSE(popup->IsShown()) << "a tap anywhere takes it away";
    EXPECT_FALSE(BrickAt(4, 2)->Open()) << "the tap was the popup's: no box behind it opens";
    Open(2, 2);
    StepSeconds(0.5);
    EXPECT_TRUE(BrickAt(2, 2)->Open()) << "the board takes touches again";

    Tap("GoalStrip");
    // Just a few frames, so that the fade in is still running when the button is tapped.
    StepFrames(3);
    EXPECT_TRUE(popup->IsShown()) << "the goal strip brings it back";
    EXPECT_TRUE(popup->IsFading());
    Tap("GoalsPopupStart");
    StepSeconds(0.5);
    EXPECT_FALSE(popup->IsShown()) << "its button takes it away, also while it fades in";
    EXPECT_NE(engine::UiLocator::FindCentre("GoalItem_Clipboard"), std::nullopt);
}

TEST_F(TreatmentTest, ALevelPastTheTablePlaysARandomSetAndNoAnimalLeavesThePictureAndSaysNull) {
    RunUntilShown(GameManager::GameState::MainMenu);
    // The table has the levels 0 to 8, so 12 lies past its end. The set is drawn at random, and
    // only its range can be checked.
    SetMergeLevel(12);
    // No animal was created in this game, so the Id 7 finds none and the type stays Null.
    GuiManager::Instance()->OnGoToMergeGameEvent(7);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(1.2);
    PanelMergeGame& panel = Panel();
    EXPECT_GE(panel.CurrentMergeLevel(), 0);
    EXPECT_LE(panel.CurrentMergeLevel(), 8);
    EXPECT_EQ(panel.CurrentAnimalType(), AnimalType::Null);
    EXPECT_EQ(panel._animalIcon->GetSprite(), engine::Sprite::Load("Raccoon")) << "as the scene set it";
    EXPECT_THAT(Find<PopupMergeGoalsRequired>()->_txtMessage->GetText(), ::testing::HasSubstr("Null"));
}

TEST_F(TreatmentTest, SettingsSwitchSoundAndMusicAndTheExitAsksFirst) {
    Treat(ExaminedAnimal(), 0);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_TRUE(audio->IsSoundEnabled());
    Tap("SettingsButton");
    StepSeconds(0.5);
    auto* settings = Find<PopupMergeSettings>();
    ASSERT_TRUE(settings->IsShown());
    // The music stops once its fade is over.
    Tap("SettingsSoundButton");
    EXPECT_FALSE(audio->IsSoundEnabled());
    EXPECT_TRUE(audio->IsMusicEnabled());
    Tap("SettingsMusicButton");
    StepSeconds(1);
    EXPECT_EQ(audio->CurrentAudioState(), AudioManager::AudioState::NoAudio);
    EXPECT_FALSE(audio->IsMusicEnabled());
    // Sound and music are separate switches: turning the sound back on must leave the music off.
    Tap("SettingsSoundButton");
    StepSeconds(1);
    EXPECT_TRUE(audio->IsSoundEnabled());
    EXPECT_FALSE(audio->IsMusicEnabled());

    // The exit closes the settings and asks first. Staying removes the question and leaves the
    // state as it was, so the treatment goes on.
    Tap("SettingsExitButton");
    StepSeconds(1.2);
    EXPECT_FALSE(settings->IsShown());
    Tap("ExitStayButton");
    StepFrames(2);
    EXPECT_EQ(engine::UiLocator::FindCentre("ExitStayButton"), std::nullopt);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameManager::GameState::MergeGame);

    Tap("SettingsButton");
    StepSeconds(0.5);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(settings->_musicButton->IsOn()) << "the switches show the state when opened";
    Tap("SettingsClose");
    StepSeconds(1.2);
    EXPECT_FALSE(settings->IsShown());
    Tap("SettingsButton");
    StepSeconds(0.5);
    Tap("SettingsExitButton");
    StepSeconds(1.2);
    // The second time round the question is answered with leaving, which leads to the rescue
    // centre and not to the main menu.
    Tap("ExitLeaveButton");
    RunUntilShown(GameManager::GameState::RescueClinic);
}

} // namespace
} // namespace wildmend::testing

namespace wildmend::testing {
namespace {

TEST_F(TreatmentTest, TheFirstTreatmentsHandShowsABoxToOpenThenTheFirstMergeAndThenNeverAgain) {
    auto animal = ExaminedAnimal();
    RunUntilShown(GameManager::GameState::MainMenu);
    GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(1.5);
    EXPECT_TRUE(DumpMerge()["guideHand"].is_null()) << "not over the goals popup";
    PastTheGoals();
    StepFrames(2);
    auto hand = DumpMerge()["guideHand"];
    ASSERT_TRUE(hand.is_object());
    EXPECT_EQ(hand["step"], "openBox");
    const std::string first = hand["from"];
    EXPECT_THAT(first, ::testing::StartsWith("Brick_"));
    // The box is taken from the hand's own "from", so the test follows whatever cell it points at,
    // and proves that the name can be touched.
    Tap(first);
    StepSeconds(0.5);
    EXPECT_EQ(DumpMerge()["guideHand"]["step"], "openBox") << "one open item makes no pair yet";
    Tap(DumpMerge()["guideHand"]["from"].get<std::string>());
    StepSeconds(0.5);
    // With two open items there is a pair, so the step changes and the hand now names both ends of
    // the drag.
    hand = DumpMerge()["guideHand"];
    ASSERT_EQ(hand["step"], "merge");
    Drag(hand["from"].get<std::string>(), hand["to"].get<std::string>());
    DismissPreview();
    StepSeconds(0.5);
    EXPECT_GE(Game()->MergesMade(), 1);
    EXPECT_TRUE(DumpMerge()["guideHand"].is_null()) << "done after the first merge";

    Tap("BackToRescueCentreButton");
    RunUntilShown(GameManager::GameState::RescueClinic);
    // The same animal and the same save are entered again, so a hand here would mean that the
    // finished lesson was not remembered.
    GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(0.5);
    PastTheGoals();
    StepSeconds(1);
    EXPECT_TRUE(DumpMerge()["guideHand"].is_null()) << "a later treatment has no hand";
}

} // namespace
} // namespace wildmend::testing

namespace wildmend::testing {
namespace {

TEST_F(TreatmentTest, TheCoinsLineShowsOnceTheFirstTimeCoinsComeAndNeverAgain) {
    auto animal = ExaminedAnimal();
    Treat(animal, 0);
    // The save has to start without coins, or the first coin would not be the one that brings the
    // line up.
    ASSERT_EQ(UserProgress::Current().Coins(), 0);
    EXPECT_FALSE(DumpMerge()["coinsTipShown"]);
    Open(2, 2);
    RunUntil([] { return UserProgress::Current().Coins() > 0; }, 30, "an open item's first coin");
    StepFrames(2);
    EXPECT_TRUE(DumpMerge()["coinsTipShown"]) << "said the first time coins show";
    // The line's own duration with half a second to spare, so the test keeps up if the duration is
    // changed.
    StepSeconds(MergeCoinsTip::SECONDS + 0.5);
    EXPECT_FALSE(DumpMerge()["coinsTipShown"]) << "for a few seconds";

    Tap("BackToRescueCentreButton");
    RunUntilShown(GameManager::GameState::RescueClinic);
    GuiManager::Instance()->OnGoToMergeGameEvent(animal->Id);
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(0.5);
    PastTheGoals();
    StepSeconds(1);
    // There are coins on the second entry, so the line stays away because it was said, not for
    // want of coins.
    EXPECT_GT(UserProgress::Current().Coins(), 0);
    EXPECT_FALSE(DumpMerge()["coinsTipShown"]) << "said once per save";
}

} // namespace
} // namespace wildmend::testing
