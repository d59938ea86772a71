/*
 * The merge board is played in the booted game: the tests tap, drag and step time through the
 * MergeWorld helpers, then read the GameController, its bricks, the saved state and the dump.
 * EnterMergeGame comes first and leaves a full board of closed level 0 bricks, so a test that
 * needs room first frees a cell with Collect or a merge. Bricks are found by names that follow
 * their cells, so a name means whichever brick is there now, while a BrickController pointer
 * follows one brick through its moves. Score, experience and unlocked levels change as a result of
 * merges and spawns, and a merge that unlocks a level opens a preview that has to be dismissed
 * before play goes on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/PlaySfx.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderSystem.h"
#include "merge/MergeCoinsTip.h"
#include "merge/MergeController.h"
#include "merge/DumpMerge.h"
#include "merge/MergeWorld.h"
#include "merge/records/GameState.h"
#include "persistence/UserProgress.h"

namespace wildmend::testing {
namespace {

using GameControllerTest = MergeWorld;
using engine::Vector2Int;

// Empty cells count as neither open nor closed, so a count of 25 closed bricks also proves that
// the board is full.
int CountBricks(GameController& game, bool open) {
    int n = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (auto* b = game.BrickAt({r, c}); b && b->Open() == open) ++n;
    return n;
}

// Keeps the merge events in the order they come, so a test can check both their number and their
// cells. It unsubscribes in OnDestroy with the same object and method it subscribed with.
class MergeRecorder : public engine::Component {
public:
    std::vector<MergeBrickEvent> Events;
    void OnMerge(const MergeBrickEvent& e) { Events.push_back(e); }

protected:
    // The namespace is spelled out because the member named Events hides the class of that name
    // here.
    void Awake() override { wildmend::Events::Instance().AddListener<MergeBrickEvent>(this, &MergeRecorder::OnMerge, false); }
    void OnDestroy() override {
        wildmend::Events::Instance().RemoveListener<MergeBrickEvent>(this, &MergeRecorder::OnMerge);
    }
};

// Empties a cell the way collected goals do.
void Collect(GameController& game, Vector2Int cell) {
    // Callers let at least a frame pass after this before they use the freed cell.
    Events::Instance().Raise(std::make_shared<PreGoalItemCollectedEvent>(game.BrickAt(cell), cell));
}

TEST_F(GameControllerTest, EntryFillsEveryCellWithClosedLevelZeroBricksSilentlyAndSavesEachOne) {
    EnterMergeGame();
    GameController& game = *Game();
    EXPECT_EQ(game.GameId(), "MergeGame1");
    EXPECT_EQ(UserProgress::Current().CurrentGameId(), "MergeGame1");
    EXPECT_EQ(CountBricks(game, false), 25);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(game.BrickAt({r, c})->Level(), 0);
    EXPECT_TRUE(game.FreeCoords().empty());
    EXPECT_FALSE(MergeController::Instance().FreeSpace());
    EXPECT_FALSE(game.landingSfx->source->IsPlaying()) << "the first fill lands without a sound";
    std::string error;
    // Reads the stored text rather than game.State(), so it proves that the board was written and
    // not just held in memory.
    auto saved = GameState::FromJson(engine::Prefs::Current()->GetString("MergeGame1"), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->bricks.size(), 25u);
    // Cells are saved row by row, so index 12 is 2 * 5 + 2, the centre cell: level 0, closed,
    // default type.
    EXPECT_EQ(saved->bricks[12], BrickState(0, false, 0));
    EXPECT_EQ(saved->bricksCount, 25);
}

TEST_F(GameControllerTest, AFreeCellGetsABrickAboutTwoAndAHalfSecondsAfterTheCountdownRestarts) {
    EnterMergeGame();
    GameController& game = *Game();
    Collect(game, {0, 0});
    StepFrames(1);
    ASSERT_EQ(game.FreeCoords().size(), 1u);
    EXPECT_EQ(game.boxTimer->GetText(), "3");
    // The countdown starts at 3 but the brick comes after about 2.5 s, so at 2.4 s the cell must
    // still be empty.
    StepSeconds(2.4);
    EXPECT_EQ(game.BrickAt({0, 0}), nullptr);
    // Twelve frames of 1/60 s add 0.2 s to the 2.4 s, which gives the 2.6 s limit. The loop stops
    // on the frame the brick appears, so the landing sound is checked while it still plays.
    for (int i = 0; i < 12 && !game.BrickAt({0, 0}); ++i) StepFrames(1);
    ASSERT_NE(game.BrickAt({0, 0}), nullptr) << "by 2.6 s";
    EXPECT_TRUE(game.landingSfx->source->IsPlaying());
    StepFrames(1);
    EXPECT_TRUE(game.fullText->ActiveSelf());

    // Three quick taps on the box bring the next one at once; a full board keeps the countdown at 3.
    game.OnBoxClick();
    // The board is full again, so this click has nothing to hurry and must not shorten the
    // countdown.
    EXPECT_EQ(game.SpawnCountdown(), 3.0f);
    Collect(game, {4, 4});
    StepFrames(1);
    for (int i = 0; i < 3; ++i) game.OnBoxClick();
    EXPECT_NE(game.BrickAt({4, 4}), nullptr);
}

TEST_F(GameControllerTest, PressesWhileABrickLandsDoNothing) {
    EnterMergeGame();
    GameController& game = *Game();
    Collect(game, {2, 2});
    StepFrames(1);
    // Cell (2, 2) is the only free one, so the brick has to land there.
    game.SpawnBrick(0, BrickType::Default);
    BrickController* brick = game.BrickAt({2, 2});
    ASSERT_TRUE(brick && brick->IsLanding());
    // At 0.3 s the brick is still landing and ignores the tap. At 0.5 s it has landed and the same
    // tap opens it.
    StepSeconds(0.3);
    Tap(Brick(2, 2));
    EXPECT_FALSE(brick->Open());
    StepSeconds(0.2);
    Tap(Brick(2, 2));
    EXPECT_TRUE(brick->Open());
}

TEST_F(GameControllerTest, OpeningABoxIsToldOnceAndItPaysItsLevelPlusOneEverySixSeconds) {
    EnterMergeGame();
    GameController& game = *Game();
    BrickController* brick = game.BrickAt({2, 2});
    int opened = 0;
    brick->OpenClick.AddListener([&](engine::Ref<BrickController>) { ++opened; });
    Tap(Brick(2, 2));
    // The second tap meets an open brick, so it must not raise OpenClick again.
    Tap(Brick(2, 2));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(brick->Open());
    EXPECT_TRUE(brick->iconImage->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(brick->boxImage->GetSceneObject().ActiveSelf());
    const int64_t before = UserProgress::Current().Coins();
    // The payment falls between 5.8 s and 6.1 s after the taps. A level 0 brick pays 0 + 1 coin.
    StepSeconds(5.8);
    EXPECT_EQ(UserProgress::Current().Coins(), before);
    StepSeconds(0.3);
    EXPECT_EQ(UserProgress::Current().Coins(), before + 1);
    EXPECT_EQ(brick->coinsCounter->GetText(), "+1");
    // The next payment uses the new level, 2 + 1 = 3 coins, which makes 1 + 3 = 4 since the start.
    brick->SetLevel(2);
    StepSeconds(6);
    EXPECT_EQ(UserProgress::Current().Coins(), before + 4);
}

// A coin pop rises out of its brick over the bricks beside it (whatever order
// they came in), and the screen's lines and popups still come over it.
TEST_F(GameControllerTest, CoinPopsAreDrawnOverEveryBrickAndUnderTheLinesAboveTheBoard) {
    EnterMergeGame();
    GameController& game = *Game();
    for (int r = 0; r < GameController::ROWS; ++r)
        for (int c = 0; c < GameController::COLUMNS; ++c) Open(r, c);
    // Waits for a payment and its blink, then a little longer, so that the pops are on screen when
    // the draw order is taken.
    StepSeconds(BrickController::COIN_INTERVAL + BrickController::COIN_AFTER_BLINK + 0.3);
    auto* tip = engine::FindObjectOfType<MergeCoinsTip>();
    ASSERT_TRUE(tip && tip->IsShown()) << "the first coins' line is over the board now";

    std::vector<engine::UiRenderSystem::DrawItem> items;
    // Items come in drawing order, so a higher index is drawn later and lies on top.
    engine::UiRenderSystem::Get()->CollectDrawOrder(items);
    // The "first" values start past the end and the "last" values at -1, so min and plain
    // assignment work from the first match. With no pops at all the order checks could pass by
    // themselves, which is why pops is counted too.
    int lastBrick = -1, firstPop = static_cast<int>(items.size()), lastPop = -1, firstTip = firstPop, pops = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const engine::SceneObject& object = items[i].Item->GetSceneObject();
        if (object.IsChildOf(tip->Tip.Get()) || &object == tip->Tip.Get()) firstTip = std::min(firstTip, i);
        for (int r = 0; r < GameController::ROWS; ++r)
            for (int c = 0; c < GameController::COLUMNS; ++c) {
                engine::SceneObject* brick = &game.BrickAt({r, c})->GetSceneObject();
                engine::SceneObject* pop = brick->Find("CoinPop");
                // The pop is found beneath its brick, so it has to be tested before the brick. The
                // other way round its coin and number would count as brick parts and spoil
                // lastBrick.
                if (&object == pop || object.IsChildOf(pop)) {
                    firstPop = std::min(firstPop, i);
                    lastPop = i;
                    ++pops;
                } else if (object.IsChildOf(brick)) {
                    lastBrick = i;
                }
            }
    }
    // At least 10 items, the coin and the number of five bricks. The limit is well below the 25
    // open bricks, so not all of them need a pop showing at this moment.
    EXPECT_GE(pops, 2 * GameController::COLUMNS) << "a coin and its number for each of many bricks";
    EXPECT_LT(lastBrick, firstPop) << "a pop is drawn over every brick";
    EXPECT_LT(lastPop, firstTip) << "and under the line over the board";
}

// The dump's "touchable": the preview takes a tap while it is shown, and the
// closed one (still active, its catcher off) takes none.
TEST_F(GameControllerTest, TheNewItemPreviewIsTouchableOnlyWhileItIsShown) {
    // Reads the flag from the UI dump. An element without the key counts as not touchable, but a
    // missing preview is a failure of its own, since a plain false would let the "closed" checks
    // pass.
    auto touchable = [this] {
        for (const auto& element : Dump("ui"))
            if (element["name"] == "NewItemPreview") return element.value("touchable", false);
        // ASSERT macros return nothing and can't be used in a lambda that returns bool, so the
        // failure is added by hand.
        ADD_FAILURE() << "no preview in the dump";
        return false;
    };
    EnterMergeGame();
    EXPECT_FALSE(touchable()) << "closed";
    for (auto [r, c] : {std::pair{3, 1}, {3, 2}}) Open(r, c);
    StepSeconds(0.5);
    Drag(Brick(3, 1), Brick(3, 2));
    auto* preview = engine::FindObjectOfType<NewItemPreview>();
    // The preview opens some time after the merge, so the test waits up to 180 frames, 3 s at 60
    // frames a second, and stops as soon as it shows.
    for (int i = 0; i < 180 && !preview->IsShown(); ++i) StepFrames(1);
    ASSERT_TRUE(preview->IsShown()) << "the first level 1 brick unlocks a new item";
    StepSeconds(1);
    EXPECT_TRUE(touchable()) << "shown";
    DismissPreview();
    StepFrames(2);
    EXPECT_FALSE(touchable()) << "closed again";
}

TEST_F(GameControllerTest, DropsMoveSwapOrMergeBricks) {
    EnterMergeGame();
    GameController& game = *Game();
    // These bricks serve the whole test in turn: each later step relies on where the earlier drops
    // left them, so steps can't be reordered alone.
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 2}}) Open(r, c);
    StepSeconds(0.5);
    auto& merges = *GetEngine().CreateObject("Merges")->AddComponent<MergeRecorder>();

    // On its own cell: snaps back. Far off the board: the nearest edge cell, here its own.
    BrickController* a = game.BrickAt({1, 1});
    Drag(Brick(1, 1), Brick(1, 1));
    EXPECT_EQ(game.BrickAt({1, 1}), a);
    BrickController* b = game.BrickAt({2, 1});
    // The point lies left of the board at the height of row 2, so the row stays 2 and the column
    // is clamped to 0.
    DragTo(Centre(Brick(2, 1)), {1, Centre(Brick(2, 1)).y});
    EXPECT_EQ(game.BrickAt({2, 0}), b) << "swapped with the closed box of the edge cell";

    // Open on closed of the same level: swap.
    BrickController* open = game.BrickAt({1, 2});
    BrickController* closed = game.BrickAt({0, 2});
    Drag(Brick(1, 2), Brick(0, 2));
    EXPECT_EQ(game.BrickAt({0, 2}), open);
    EXPECT_EQ(game.BrickAt({1, 2}), closed);
    EXPECT_EQ(closed->GetSceneObject().Name, Brick(1, 2)) << "names follow the cells";

    // Equal open bricks: one of the next level in the target cell, the source freed.
    const int score = game.State()->score;
    // The dragged brick is the one that survives: it takes the target cell and rises to level 1,
    // and the target's old brick goes. Score and experience both gain 1, the new level.
    BrickController* dragged = game.BrickAt({3, 1});
    Drag(Brick(3, 1), Brick(3, 2));
    EXPECT_EQ(game.BrickAt({3, 2}), dragged);
    EXPECT_EQ(dragged->Level(), 1);
    EXPECT_EQ(game.BrickAt({3, 1}), nullptr);
    EXPECT_EQ(game.State()->score, score + 1);
    EXPECT_EQ(game.CurrentExperience(), 1);
    EXPECT_EQ(game.MergesMade(), 1);
    ASSERT_EQ(merges.Events.size(), 1u);
    EXPECT_EQ(merges.Events[0].Coords, Vector2Int(3, 2));
    EXPECT_EQ(MergeController::Instance().MaxOpenLevel(), 1);
    // The first level 1 brick unlocked an item, and its preview would take the touches meant for
    // the next drags.
    DismissPreview();

    // Different levels: swap. Into the empty cell: a move.
    Drag(Brick(3, 2), Brick(1, 3));
    EXPECT_EQ(game.BrickAt({1, 3}), dragged);
    // An empty cell has no brick name to aim at, so the drop goes to the cell's own name.
    Drag(Brick(1, 3), GameController::CellName({3, 1}));
    EXPECT_EQ(game.BrickAt({3, 1}), dragged);
    EXPECT_EQ(game.BrickAt({3, 2})->Level(), 0) << "the swapped partner";
    EXPECT_EQ(game.BrickAt({1, 3}), nullptr);
    EXPECT_THAT(game.FreeCoords(), ::testing::ElementsAre(Vector2Int(1, 3)));
}

TEST_F(GameControllerTest, HoldingABrickLightsOnlyOpenPartnersOfItsLevel) {
    EnterMergeGame();
    GameController& game = *Game();
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {1, 2}}) Open(r, c);
    StepSeconds(0.5);
    // Gives the board an open brick of another level, so that level and openness are told apart:
    // (1, 2) fails only on level, and (3, 2) only on being closed.
    game.BrickAt({1, 2})->SetLevel(1);
    auto lit = [&](int r, int c) { return game.BrickAt({r, c})->highlight->ActiveSelf(); };
    // The touch is begun but not ended, which holds the brick. The matching EndTouch needs the
    // same id, 7, and ends at the same place, so the brick stays in its cell.
    engine::Input::BeginTouch(7, Centre(Brick(2, 2)));
    StepFrames(1);
    EXPECT_TRUE(lit(2, 3));
    EXPECT_FALSE(lit(2, 2)) << "not the held brick itself";
    EXPECT_FALSE(lit(1, 2)) << "not another level";
    EXPECT_FALSE(lit(3, 2)) << "not a closed box";
    EXPECT_TRUE(game.BrickAt({2, 2})->shadow->ActiveSelf());
    engine::Input::EndTouch(7, Centre(Brick(2, 2)));
    StepFrames(1);
    EXPECT_FALSE(lit(2, 3));
    EXPECT_FALSE(game.BrickAt({2, 2})->shadow->ActiveSelf());
}

TEST_F(GameControllerTest, AStoppedBoardTakesNoTouchesAndDropsNoBricks) {
    EnterMergeGame();
    GameController& game = *Game();
    Collect(game, {0, 0});
    game.SetBoardStopped(true);
    // Longer than the 2.5 s or so in which a running board would have filled the cell.
    StepSeconds(3);
    EXPECT_EQ(game.BrickAt({0, 0}), nullptr);
    // Three clicks bring a brick at once on a running board, so this shows that the box is stopped
    // as well as the timer.
    for (int i = 0; i < 3; ++i) game.OnBoxClick();
    EXPECT_EQ(game.BrickAt({0, 0}), nullptr);
    Tap(Brick(2, 2));
    EXPECT_FALSE(game.BrickAt({2, 2})->Open());
    // The same tap works once the board runs again, so it was the stop that blocked it and not the
    // brick or the aim.
    game.SetBoardStopped(false);
    Tap(Brick(2, 2));
    EXPECT_TRUE(game.BrickAt({2, 2})->Open());
}

TEST_F(GameControllerTest, TwoTopLevelBricksSwapInsteadOfMerging) {
    EnterMergeGame();
    GameController& game = *Game();
    Open(2, 2);
    Open(2, 3);
    StepSeconds(0.5);
    // Levels index the presets from 0, so the last one is the count minus 1. A merge would need
    // level top + 1, which has no preset.
    const int top = MergeController::Instance().PresetCount() - 1;
    BrickController* left = game.BrickAt({2, 2});
    BrickController* right = game.BrickAt({2, 3});
    left->SetLevel(top);
    right->SetLevel(top);
    engine::LogCapture log;
    Drag(Brick(2, 2), Brick(2, 3));
    EXPECT_EQ(game.BrickAt({2, 3}), left);
    EXPECT_EQ(game.BrickAt({2, 2}), right);
    EXPECT_EQ(left->Level(), top);
    EXPECT_FALSE(log.Contains("no preset"));
}

// A goals panel may collect the merged brick inside the merge's own release.
class Collector : public engine::Component {
public:
    // Raises the collection from inside the merge event, so the brick is removed while the
    // controller is still handling its release.
    void OnMerge(const MergeBrickEvent& e) {
        Events::Instance().Raise(std::make_shared<PreGoalItemCollectedEvent>(e.Brick, e.Coords));
    }
};

TEST_F(GameControllerTest, ABrickCollectedInItsOwnReleaseGoesSafelyAndFreesItsCell) {
    EnterMergeGame();
    GameController& game = *Game();
    Open(2, 2);
    Open(2, 3);
    StepSeconds(0.5);
    auto* collector = GetEngine().CreateObject("Collector")->AddComponent<Collector>();
    Events::Instance().AddListener<MergeBrickEvent>(collector, &Collector::OnMerge, false);
    // A Ref is needed here because the brick is destroyed during the drag, and a raw pointer could
    // not tell.
    engine::Ref<BrickController> dragged(game.BrickAt({2, 2}));
    Drag(Brick(2, 2), Brick(2, 3));
    EXPECT_FALSE(dragged) << "destroyed at the end of its frame";
    EXPECT_EQ(game.BrickAt({2, 3}), nullptr);
    // Two cells are free: the merge emptied (2, 2) and the collection emptied (2, 3).
    EXPECT_EQ(game.FreeCoords().size(), 2u);
    // Collector has no OnDestroy that unsubscribes, so the test does it.
    Events::Instance().RemoveListener<MergeBrickEvent>(collector, &Collector::OnMerge);
}

TEST_F(GameControllerTest, ExperienceLevelsUpAtEachThresholdAndDropsTheRest) {
    EnterMergeGame();
    GameController& game = *Game();
    game.SetCurrentExperience(38);
    engine::LogCapture log;
    // 38 + 3 = 41 passes the threshold of 40. The extra 1 is dropped, so the next level starts
    // from 0, and the text shows the level counted from 1.
    game.UpdateLevelExperience(3);
    for (const char* line : {"Game Score: ", "New Score: ", "Curr Experience: "})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, line)) << line << ": a debugging line, off by default";
    EXPECT_EQ(game.CurrentExperienceLevel(), 1);
    EXPECT_EQ(game.levelText->GetText(), "2");
    EXPECT_EQ(game.CurrentExperience(), 0);
    EXPECT_EQ(game.LevelMaxExperience(), 46);
    // 40 is the threshold just passed and 46 the current one; the loop adds the other eight.
    // Adding exactly the threshold gains one level and leaves 0, so a call never skips a level.
    std::vector<int> thresholds{40, 46};
    while (thresholds.size() < 10) {
        game.UpdateLevelExperience(game.LevelMaxExperience());
        thresholds.push_back(game.LevelMaxExperience());
    }
    // From 110 on, the gap itself grows by 25: 61, 86, 111 and so on up to 186.
    EXPECT_THAT(thresholds, ::testing::ElementsAre(40, 46, 74, 110, 171, 257, 368, 504, 665, 851));
}

TEST_F(GameControllerTest, ARandomBoxScoresItsLevelWhenItIsSpawned) {
    EnterMergeGame();
    GameController& game = *Game();
    MergeController::Instance().SetMaxOpenLevel(6);
    // A probability of 1 takes chance out of the type, so the box is Random although Default is
    // asked for below. Its level is still drawn, hence the range in the checks.
    game.RandomIconProbability = 1;
    Collect(game, {1, 1});
    StepFrames(1);
    const int score = game.State()->score;
    game.SpawnBrick(0, BrickType::Default);
    BrickController* box = game.BrickAt({1, 1});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Type(), BrickType::Random);
    EXPECT_GE(box->Level(), 1);
    EXPECT_LE(box->Level(), 4);
    // The points come at the spawn, before the box is opened: a box of level 3 adds 3.
    EXPECT_EQ(game.State()->score, score + box->Level());
    EXPECT_EQ(box->boxImage->GetSprite(), MergeController::Instance().RandomBox());
}

TEST_F(GameControllerTest, PurchasesAndRewardsSpawnAndScoreTheirBrick) {
    EnterMergeGame();
    GameController& game = *Game();
    auto& presets = MergeController::Instance();
    presets.SetMaxOpenLevel(4);
    // Two cells are freed, one for the purchase and one for the reward, so an empty FreeCoords
    // proves that both bricks arrived.
    Collect(game, {1, 1});
    Collect(game, {1, 2});
    StepFrames(1);
    const int score = game.State()->score;
    presets.OnPurchaseCompleted(*presets.GetPresset(3));
    ASSERT_TRUE(presets.OnRewardUsed());
    EXPECT_TRUE(game.FreeCoords().empty());
    // The purchased preset 3 adds 3 points and the reward adds 1.
    EXPECT_EQ(game.State()->score, score + 3 + 1);
}

TEST_F(GameControllerTest, MinimisingStopsGameTimeUntilTheBoardComesBackOrGoes) {
    EnterMergeGame();
    GameController& game = *Game();
    game.MinimizeCurrentGame(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // At a time scale of 0 no game time passes however many frames run, so the float can be
    // compared exactly.
    const float countdown = game.SpawnCountdown();
    StepSeconds(1);
    EXPECT_EQ(game.SpawnCountdown(), countdown);
    game.MinimizeCurrentGame(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    game.MinimizeCurrentGame(true);
    // The screen is unloaded while still minimised, so nobody calls MinimizeCurrentGame(false).
    // The time scale belongs to the whole engine and has to be restored as the board goes.
    GetEngine().Scenes().UnloadScene("MergeGame");
    StepFrames(2);
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "fades must not stand still after the screen is gone";
}

TEST_F(GameControllerTest, QuittingMidPuzzleAndStartingAgainShowsTheSameBoard) {
    EnterMergeGame();
    GameController& game = *Game();
    Open(2, 2);
    Open(2, 3);
    Open(4, 0);
    StepSeconds(0.5);
    Drag(Brick(2, 2), Brick(2, 3));
    DismissPreview();
    StepFrames(1);
    // Kept as text, so it can't change when the game is booted again. After that the test uses
    // only these copies and the new controller, not the old reference.
    const std::string before = game.State()->ToJson();
    const int score = game.State()->score;

    BootGame({.WithDisplay = false});
    EnterMergeGame();
    GameController& again = *Game();
    EXPECT_EQ(again.State()->score, score);
    ASSERT_NE(again.BrickAt({2, 3}), nullptr);
    EXPECT_EQ(again.BrickAt({2, 3})->Level(), 1);
    EXPECT_TRUE(again.BrickAt({4, 0})->Open());
    EXPECT_FALSE(again.BrickAt({0, 0})->Open());
    // The countdown may have dropped a brick into the freed cell in the meantime; the rest is as left.
    std::string error;
    auto a = GameState::FromJson(before, error);
    auto b = GameState::FromJson(again.State()->ToJson(), error);
    for (int i = 0; i < 25; ++i)
        if (i != 2 * 5 + 2) {
            EXPECT_EQ(a->bricks[i], b->bricks[i]) << i;
        }
}

TEST_F(GameControllerTest, TheRestartButtonClearsTheBoardAndLoadsTheScreenAgain) {
    EnterMergeGame();
    Open(2, 2);
    Open(2, 3);
    StepSeconds(0.5);
    Drag(Brick(2, 2), Brick(2, 3));
    DismissPreview();
    const int top = Game()->State()->topScore;
    // Without a top score above 0 the later check that it survives the restart would prove
    // nothing.
    ASSERT_GT(top, 0);
    Tap("RestartButton");
    RunUntilShown(GameManager::GameState::MergeGame);
    StepSeconds(0.5);
    // The screen was loaded again, so the controller is fetched anew and no reference from before
    // the restart is used.
    GameController& fresh = *Game();
    EXPECT_EQ(fresh.State()->score, 0);
    EXPECT_EQ(fresh.State()->topScore, top);
    EXPECT_EQ(CountBricks(fresh, false), 25);
    std::string error;
    // Compares the store with the live state as well, since a late save by the old screen would
    // show only there.
    auto saved = GameState::FromJson(engine::Prefs::Current()->GetString("MergeGame1"), error);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->score, 0) << "the old copy of the screen wrote nothing over the new game";
    EXPECT_EQ(saved->bricks, fresh.State()->bricks);
}

TEST_F(GameControllerTest, TheDumpShowsEveryCellAndTheCounters) {
    EnterMergeGame();
    Open(2, 2);
    auto dump = DumpMerge();
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["gameId"], "MergeGame1");
    EXPECT_EQ(dump["cells"].size(), 25u);
    // The dump lists cells row by row like the save, so 12 is again row 2, column 2, and 0 is an
    // untouched corner.
    EXPECT_EQ(dump["cells"][12]["brick"], "Brick_2_2");
    EXPECT_EQ(dump["cells"][12]["state"], "open");
    EXPECT_EQ(dump["cells"][0]["state"], "closed");
    EXPECT_EQ(dump["cells"][0]["type"], "Default");
    for (const char* key : {"score", "topScore", "experience", "experienceLevel", "spawnCountdown"})
        EXPECT_TRUE(dump.contains(key)) << key;
}

} // namespace
} // namespace wildmend::testing
