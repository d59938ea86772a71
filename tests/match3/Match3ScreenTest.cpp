// The level screen driven as a player would: drags and taps on the named
// cells and buttons, with the test clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Match3World.h"
#include "animals/AnimalManager.h"
#include "audio/AudioManager.h"
#include "audio/MusicHandler.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderSystem.h"
#include "foundation/Constant.h"
#include "foundation/Events.h"
#include "match3/BoardView.h"
#include "match3/BoosterBar.h"
#include "match3/BoosterOfferPopup.h"
#include "match3/CoinService.h"
#include "match3/Match3Manager.h"
#include "match3/model/AutoPlayer.h"
#include "match3/model/Board.h"
#include "persistence/BoosterStock.h"
#include "persistence/ResourceManager.h"

namespace wildmend::testing {
namespace {

using match3::Vector2Int;

// Counts the jumps the animal picture is asked for.
class GoalEvents : public engine::Component {
public:
    // Starts at zero for each EnterLevel, which adds a new counter, so a test reads the events
    // raised since it entered the level.
    int Seen = 0;

protected:
    // Registered here and removed in OnDestroy with the same object and method, so the shared
    // event hub stops calling a counter that goes away with its canvas.
    void Awake() override { Events::Instance().AddListener<GoalItemCollectedEvent>(this, &GoalEvents::On, false); }
    void OnDestroy() override { Events::Instance().RemoveListener<GoalItemCollectedEvent>(this, &GoalEvents::On); }

private:
    void On(const GoalItemCollectedEvent& e) {
        EXPECT_FALSE(e.Brick) << "the level raises it with no brick";
        EXPECT_EQ(e.Coords, engine::Vector2Int(0, 0)) << "and no cell";
        ++Seen;
    }
};

// No match anywhere; moving the L at the top left down makes a row of three paws.
const std::vector<std::string> SMALL_BOARD = {"LPPC", "PBCB", "BCBL", "CLCP"};

// A test first goes through EnterLevel, which builds the level screen; the other helpers then act
// on that screen or read its model. PlaySmallLevel can replace the loaded level with a known board
// while staying on the same screen.
class Match3ScreenTest : public Match3World {
protected:
    // Into the level for an animal with this id (the map's level button's record by default).
    void EnterLevel(int32_t id = -1) {
        // The id passed in mainly chooses a path. A negative one makes a loose record that is not
        // put in the manager's list; zero or more adds a waiting animal to that list.
        auto animal = std::make_shared<AnimalData>();
        animal->Id = id;
        if (id >= 0) {
            auto& animals = AnimalManager::Instance()->Animals();
            // The Id becomes the animal's index in the list, whatever id was asked for. With an
            // empty list EnterLevel(0) gives 0; a test that wants 12 must first fill the list to
            // 12 records.
            animal->Id = static_cast<int32_t>(animals.size());
            animal->Status = AnimalStatus::WaitingRescue;
            animal->TravelDistance = 100; // a drive that lasts while the test looks
            animals.push_back(animal);
        }
        // The same record goes into the event, so tests can read from here what leaving or winning
        // did to its status.
        _animal = animal;
        // Raising the event asks for the change of screen; the canvas looked up below can be
        // relied on once the level is shown, so the wait must come first.
        Events::Instance().Raise(std::make_shared<GoToMatch3Event>(animal));
        RunUntilShown(GameState::Match3Game);
        _goals = Find("GameSceneCanvas")->AddComponent<GoalEvents>();
        StepFrames(1);
    }
    // A shipped level opens with its tip, which the first touch only puts away.
    void PutTheTipAway() {
        // A failed ASSERT leaves this helper but not the test that called it; the test runs on
        // with a failure recorded.
        ASSERT_TRUE(PopupShown("Tip"));
        TapAt({20, 900});
        ASSERT_FALSE(PopupShown("Tip"));
    }
    // These accessors dereference what they fetch, so they are for use after EnterLevel. They ask
    // the manager afresh on every call, which matters because PlayLevel and a retry start a game
    // over.
    Match3Manager& Level() { return *Match3Manager::Instance(); }
    // Const on purpose of use: tests read the model here and change it through the screen or the
    // manager.
    const match3::Game& Game() { return *Level().GetGame(); }
    BoardView& Board() { return *Level().Board; }

    // A small level with one move and one goal: collect `paws` paws.
    void PlaySmallLevel(int paws, int moves = 1, std::string tip = {}) {
        // Needs the level screen to be up already, since it hands the level to the running
        // manager. An empty tip, the default, leaves these levels without tip text.
        match3::Level level;
        level.tip = std::move(tip);
        level.number = 99;
        level.board = *match3::Board::Parse(SMALL_BOARD);
        // The same four kinds that SMALL_BOARD is made of: paw, leaf, bone and carrot.
        level.kinds = {match3::TileKind::Paw, match3::TileKind::Leaf, match3::TileKind::Bone, match3::TileKind::Carrot};
        level.moves = moves;
        // With the default single move, a win leaves 0 moves, which is below both limits, so the
        // win test expects one star.
        level.twoStarMoves = 1;
        level.threeStarMoves = 2;
        level.goals = {match3::Goal{match3::GoalType::Collect, match3::TileKind::Paw, paws, 0}};
        Level().PlayLevel(level);
        StepFrames(1);
    }

    // A missing cell is reported as a failure and gives the zero point, because a function that
    // returns a value cannot use ASSERT to stop.
    engine::Vector2 CentreOf(Vector2Int cell) {
        auto point = engine::UiLocator::FindCentre(BoardView::CellName(cell));
        EXPECT_TRUE(point) << BoardView::CellName(cell);
        return point.value_or(engine::Vector2{});
    }
    void Drag(Vector2Int from, Vector2Int to) {
        // Both ends are fixed before the touch begins, so nothing that moves on screen during the
        // drag can bend its path.
        const engine::Vector2 a = CentreOf(from), b = CentreOf(to);
        engine::Input::BeginTouch(3, a);
        StepFrames(1);
        // The finger travels in quarters with a frame after each, so the input is seen as a
        // movement and not as a jump. From x 100 to 200 it passes 125, 150, 175 and 200.
        for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
            engine::Input::MoveTouch(3, a + (b - a) * t);
            StepFrames(1);
        }
        engine::Input::EndTouch(3, b);
        StepFrames(1);
    }
    void TapCell(Vector2Int cell) { TapAt(CentreOf(cell)); }
    void Settle() {
        // The limit of 1200 frames turns an animation that never ends into a failed assertion
        // instead of a test that hangs.
        for (int i = 0; i < 1200 && Board().IsAnimating(); ++i) StepFrames(1);
        ASSERT_FALSE(Board().IsAnimating());
    }
    // A neighbouring pair of tiles whose swap makes nothing.
    match3::Move InvalidSwap() {
        // Scans row by row and compares each cell with its right neighbour, so x stops one short
        // of the width. Swaps between rows are not tried; the first fruitless pair found is
        // returned.
        const match3::Board& board = Game().GetBoard();
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x + 1 < board.Width(); ++x) {
                match3::Move move{{x, y}, {x + 1, y}};
                if (board.At(move.a).HasTile() && board.At(move.b).HasTile() && !match3::IsValidSwap(board, move))
                    return move;
            }
        // Reached when no sideways pair qualifies; the failure is recorded and a default move
        // returned so that the caller can finish.
        ADD_FAILURE() << "every swap is valid";
        return {};
    }
    bool PopupShown(std::string_view name) {
        // A popup that is not in the scene and one that is switched off both count as not shown.
        auto* popup = Find(name);
        return popup && popup->ActiveSelf();
    }
    int32_t Gold() { return ResourceManager::Instance()->PlayerGold(); }

    std::shared_ptr<AnimalData> _animal;
    engine::Ref<GoalEvents> _goals;
};

TEST_F(Match3ScreenTest, TheLevelOfTheAnimalIsLoadedAndItsPictureShown) {
    struct Case {
        int32_t Id;
        int Level;
    };
    // A Level of -1 marks the case with no fixed level to expect: the loose record gets a random
    // one, so just its range from 0 to 29 can be checked.
    for (Case c : {Case{0, 0}, Case{-1, -1}}) {
        EnterLevel(c.Id);
        if (c.Level >= 0) {
            EXPECT_EQ(Level().LevelNumber(), c.Level);
            EXPECT_TRUE(PopupShown("Tip")) << "level 0 teaches the swap";
            TapAt({20, 900});
            EXPECT_FALSE(PopupShown("Tip")) << "the first touch puts the tip away";
        } else {
            EXPECT_GE(Level().LevelNumber(), 0);
            EXPECT_LE(Level().LevelNumber(), 29) << "a random level stops at 29";
        }
        EXPECT_EQ(Board().Sync(Game().GetBoard()), 0) << "the screen shows the model's board";
        // Some levels have a hole at the corner: the first playable cell of the top row.
        const auto& board = Game().GetBoard();
        // Walks right from the corner and stops at the last column at the latest, so the cell
        // stays on the board even if the whole row were holes.
        match3::Vector2Int first{0, 0};
        while (first.x + 1 < board.Width() && !board.Playable(first)) ++first.x;
        EXPECT_NE(Find(BoardView::CellName(first)), nullptr) << "level " << Level().LevelNumber();
        // Back to the map before the next round, because EnterLevel sets out from there and waits
        // for the level screen to be shown again.
        Events::Instance().Raise(std::make_shared<GoToMapEvent>());
        RunUntilShown(GameState::Map);
    }
}

TEST_F(Match3ScreenTest, ADragOntoANeighbourSwapsCascadesAndCostsAMove) {
    EnterLevel(0);
    PutTheTipAway();
    const int moves = Game().MovesLeft();
    auto move = Game().Hint();
    ASSERT_TRUE(move);
    // Begun after the level is loaded, so the count below covers what the view logs from this drag
    // on.
    engine::LogCapture log;
    Drag(move->a, move->b);
    EXPECT_TRUE(Board().IsAnimating());
    // Checked before Settle: the model has already paid for the move while the screen is still
    // playing it.
    EXPECT_EQ(Game().MovesLeft(), moves - 1);
    Settle();
    EXPECT_EQ(log.Count("BoardView:"), 0) << "every step's tiles landed where the model has them";
    EXPECT_EQ(Board().Sync(Game().GetBoard()), 0);
    EXPECT_FALSE(match3::HasMatch(Game().GetBoard()));
    EXPECT_GT(_goals->Seen, 0) << "level 0's goal counts what the first match clears";

    // A swap that makes nothing swings back and costs nothing.
    const auto before = Game().GetBoard().Format();
    // Picked after the first cascade has settled, since a pair is only known to be fruitless on
    // the board as it stands now.
    match3::Move bad = InvalidSwap();
    Drag(bad.a, bad.b);
    // A refused swap is animated too, so the board has to settle before it is compared with the
    // text saved above.
    EXPECT_TRUE(Board().IsAnimating());
    Settle();
    EXPECT_EQ(Game().GetBoard().Format(), before);
    // Still one less than at the start: the first swap was paid for and this one was not.
    EXPECT_EQ(Game().MovesLeft(), moves - 1);
    EXPECT_EQ(Board().Sync(Game().GetBoard()), 0);
}

TEST_F(Match3ScreenTest, WholePlaysKeepTheScreenOnTheModelsBoard) {
    // Greedy moves make specials, combinations and long cascades on these levels.
    for (int32_t id : {12, 20, 28}) {
        SCOPED_TRACE(id);
        // EnterLevel numbers its animal by the length of the list, so the list is padded to
        // exactly id records first. For 12 that means records 0 to 11, and the new one becomes 12.
        auto& animals = AnimalManager::Instance()->Animals();
        while (static_cast<int32_t>(animals.size()) < id) animals.push_back(std::make_shared<AnimalData>());
        EnterLevel(id);
        // Guards the padding: had the list already been longer than id, another level would have
        // been loaded.
        ASSERT_EQ(Level().LevelNumber(), id);
        engine::LogCapture log;
        // Ends with the game's result or after 40 moves, whichever comes first, so a level that
        // lasts longer is still checked at the point it has reached.
        for (int i = 0; i < 40 && Game().Result() == match3::GameResult::Playing; ++i) {
            auto move = match3::ChooseMove(Game(), match3::PlayStyle::Greedy);
            ASSERT_TRUE(move);
            // Goes straight to the manager instead of dragging; the touch path has its own tests,
            // and here the long cascades matter.
            Level().Swap(move->a, move->b);
            Settle();
        }
        EXPECT_EQ(log.Count("BoardView:"), 0);
        EXPECT_EQ(Board().Sync(Game().GetBoard()), 0);
        Events::Instance().Raise(std::make_shared<GoToMapEvent>());
        RunUntilShown(GameState::Map);
    }
}

TEST_F(Match3ScreenTest, AMoveThatLeavesNoSwapEndsWithTheShuffleOnScreen) {
    EnterLevel(0);
    // Crates at three heights scatter the new acorns, the only kind that drops in.
    match3::Level level;
    level.number = 98;
    // Swapping the last column's two lower tiles turns the bottom row from P P B into P P P, the
    // match that lets the acorns in.
    level.board = *match3::Board::Parse({"x x L", "x B F", "C F P", "P P B"});
    level.kinds = {match3::TileKind::Acorn};
    level.moves = 10;
    // Thirty leaves are far out of reach on a board with a single L, and ten moves are left over,
    // so neither a win nor a loss ends the game before the shuffle.
    level.goals = {match3::Goal{match3::GoalType::Collect, match3::TileKind::Leaf, 30, 0}};
    Level().PlayLevel(level);
    StepFrames(1);
    engine::LogCapture log;
    Drag({2, 2}, {2, 3});
    Settle();
    EXPECT_TRUE(Game().Hint()) << "shuffled into a board with a move";
    EXPECT_EQ(log.Count("BoardView:"), 0) << "the animation ended on the model's board by itself";
    EXPECT_EQ(Board().Sync(Game().GetBoard()), 0);
}

TEST_F(Match3ScreenTest, TwoTapsSwapNeighboursAndAFarTapMovesTheSelection) {
    EnterLevel(0);
    // Forty paws keep the one match made here from winning the level, and five moves leave room to
    // see one being spent.
    PlaySmallLevel(40, 5);
    TapCell({0, 0});
    TapCell({3, 3}); // not a neighbour: now this one is chosen
    TapCell({3, 3}); // and chosen no more
    // Nothing is chosen at this point, so this tap picks the paw under the L. The count of 5 below
    // shows that none of the four taps has swapped anything.
    TapCell({0, 1});
    EXPECT_EQ(Game().MovesLeft(), 5);
    TapCell({0, 0});
    EXPECT_EQ(Game().MovesLeft(), 4) << "the L moved down onto the paw";
    Settle();
    // The L and the paw below it change places, the top row becomes P P P, and the goal has
    // counted those three.
    EXPECT_EQ(Game().Goals()[0].count, 3);
}

TEST_F(Match3ScreenTest, TheTouchThatPutsTheTipAwayOnlyPutsItAway) {
    EnterLevel(0);
    // The L at the top left swaps down onto the second row, under the tip.
    const Vector2Int top{0, 0}, underTip{0, 1};
    // Each case pairs the touch that meets the tip with the touches that must play normally
    // afterwards. Both are aimed at the same two cells, so the tip is what makes the difference.
    struct Case {
        const char* name;
        std::function<void()> first, next;
    };
    const Case cases[] = {
        {"a swipe that starts on the tip", [&] { Drag(underTip, top); }, [&] { Drag(underTip, top); }},
        {"a tap on the tile under the tip", [&] { TapCell(underTip); },
         [&] {
             TapCell(top);
             TapCell(underTip);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case brings back the tip, the five moves and the starting board, on
        // which the same swap is valid again.
        PlaySmallLevel(40, 5, "Swap!");
        ASSERT_TRUE(PopupShown("Tip"));
        auto* tip = Find("Tip")->GetComponent<engine::UiRect>();
        // Without this the case would prove nothing: a touch outside the tip's rectangle would not
        // show what happens to a tile beneath it.
        ASSERT_TRUE(tip->ScreenRect().Contains(CentreOf(underTip)));
        EXPECT_TRUE(Dump("level")["tipShown"]);
        c.first();
        EXPECT_FALSE(PopupShown("Tip"));
        EXPECT_FALSE(Dump("level")["tipShown"]);
        EXPECT_FALSE(Board().IsAnimating());
        EXPECT_EQ(Game().MovesLeft(), 5) << "the touch that put the tip away swapped nothing";
        // Had that touch picked the tile, the next tap on its neighbour would swap them.
        TapCell(top);
        EXPECT_EQ(Game().MovesLeft(), 5) << "and picked nothing";
        // The tap before this one chose the top tile; a second tap on it drops the choice, so the
        // next touches start with nothing selected.
        TapCell(top);
        c.next();
        EXPECT_EQ(Game().MovesLeft(), 4) << "the next touches play as usual";
        Settle();
    }
}

TEST_F(Match3ScreenTest, TheHintWaitsFiveSecondsOfRestAndAnyTouchPutsItAway) {
    EnterLevel(0);
    TapAt({20, 900}); // anywhere: the wait starts again
    // The steps straddle the five seconds: 4.8 is just short of them, and 0.3 more makes 5.1.
    StepSeconds(4.8);
    EXPECT_FALSE(Level().IsHintShown());
    StepSeconds(0.3);
    ASSERT_TRUE(Level().IsHintShown());

    TapAt({20, 900});
    EXPECT_FALSE(Level().IsHintShown());
    StepSeconds(4.8);
    EXPECT_FALSE(Level().IsHintShown());

    // A move: the wait only starts again once the cascade is over.
    auto move = Game().Hint();
    Drag(move->a, move->b);
    // Written out instead of calling Settle so that the hint can be checked on each frame of the
    // cascade.
    for (int i = 0; i < 1200 && Board().IsAnimating(); ++i) {
        EXPECT_FALSE(Level().IsHintShown());
        StepFrames(1);
    }
    // Counted from the end of the animation; if the wait had started with the drag, the hint could
    // already be up by the first check.
    StepSeconds(4.8);
    EXPECT_FALSE(Level().IsHintShown());
    StepSeconds(0.3);
    EXPECT_TRUE(Level().IsHintShown());
    const auto level = GetEngine().GetOrAddSystem<engine::ScriptRunner>().BuildDump()["level"];
    EXPECT_TRUE(level["hintShown"]);
    // The hint is the swap that helps the goals most; the dump names its cells.
    const auto best = match3::BestMoves(Game().GetBoard(), Game().Goals());
    // Must hold before front() is read below, which is undefined on an empty list.
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(level["hint"], nlohmann::ordered_json::array(
                                 {BoardView::CellName(best.front().a), BoardView::CellName(best.front().b)}));
}

TEST_F(Match3ScreenTest, BoostersComeFromTheStockOrAreBoughtWithGoldAfterAskingFirst) {
    EnterLevel(0);
    const int moves = Game().MovesLeft();
    ASSERT_TRUE(Tap("BoosterDynamite"));
    // Gives the popup half a second to open before it is looked at; the same pause follows the
    // other taps that open or close one.
    StepSeconds(0.5);
    ASSERT_TRUE(PopupShown("BoosterOfferPopup")) << "none in stock: the first tap asks";
    const auto asked = Match3Manager::Dump()["boosterOffer"];
    EXPECT_EQ(asked["booster"], "Dynamite");
    EXPECT_EQ(asked["price"], 80);
    EXPECT_EQ(Level().BoosterOffer->Description->GetText(),
              "Blows up the tile you tap and the eight around it, for no move.");
    EXPECT_EQ(Level().BoosterOffer->Price->GetText(), "Buy for 80");
    EXPECT_EQ(Gold(), 500) << "asking spends nothing";
    EXPECT_EQ(BoosterStock::Count(CommodityType::Dynamite), 0);
    // Asking must not arm the booster, or a later tap on a tile would use one that is not in
    // stock.
    EXPECT_FALSE(Level().Boosters->Armed());
    ASSERT_TRUE(Tap("BoosterOfferClose"));
    StepSeconds(0.5);
    EXPECT_FALSE(PopupShown("BoosterOfferPopup"));
    EXPECT_EQ(Gold(), 500) << "closed: nothing bought";

    ASSERT_TRUE(Tap("BoosterDynamite"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("BoosterBuyButton"));
    StepSeconds(0.5);
    EXPECT_EQ(Gold(), 420) << "bought for 80";
    // Buying puts one in stock and arms it without using it up. The 80 gold is gone now, 500 to
    // 420, while the stock falls from 1 to 0 when a tile is tapped.
    EXPECT_EQ(BoosterStock::Count(CommodityType::Dynamite), 1);
    EXPECT_EQ(Level().Boosters->Armed(), CommodityType::Dynamite) << "armed at once";
    EXPECT_EQ(Match3Manager::Dump()["boosterHint"], "Tap a tile to blow it up");
    const auto before = Game().GetBoard().Format();
    TapCell({4, 4});
    // Read before Settle, so the booster is taken from the stock at the tap and not at the end of
    // its animation.
    EXPECT_EQ(BoosterStock::Count(CommodityType::Dynamite), 0);
    Settle();
    EXPECT_NE(Game().GetBoard().Format(), before);
    EXPECT_EQ(Game().MovesLeft(), moves) << "a booster costs no move";

    BoosterStock::Add(CommodityType::ColorBomb, 2); // as an animal's reward gives them
    // The stock was changed behind the bar's back, so the bar is told to read it again before its
    // button is tapped.
    Level().Boosters->Refresh();
    ASSERT_TRUE(Tap("BoosterColorBomb"));
    ASSERT_TRUE(Tap("BoosterColorBomb")); // pressed again: put back
    TapCell({2, 2});
    // Both are still there after the tap on the tile, which shows that the second press had
    // disarmed the bomb.
    EXPECT_EQ(BoosterStock::Count(CommodityType::ColorBomb), 2);
    EXPECT_EQ(Gold(), 420);

    EXPECT_TRUE(Match3Manager::Dump()["boosterHint"].is_null()) << "the line goes with the booster";

    // Takes exactly what is left, 420, so the gold is 0 and the next purchase cannot be paid for.
    ResourceManager::Instance()->DeductPlayerGold(420);
    ASSERT_TRUE(Tap("BoosterVerticalBomb"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("BoosterBuyButton"));
    EXPECT_EQ(BoosterStock::Count(CommodityType::VerticalBomb), 0);
    StepSeconds(0.5);
    EXPECT_TRUE(PopupShown("CoinShopPopup")) << "without the gold, the coin shop";
}

TEST_F(Match3ScreenTest, MeetingTheGoalsWinsAndTheWinPopupTakesTheAnimalToTheVehicle) {
    // Started before the level is entered so that it also catches a missing sound logged on the
    // way in.
    engine::LogCapture log;
    EnterLevel(0);
    // Three paws are just what the single move brings: the L goes down, the top row reads P P P,
    // and the goal is met with no move to spare.
    PlaySmallLevel(3);
    Drag({0, 0}, {0, 1});
    Settle();
    EXPECT_EQ(Game().Result(), match3::GameResult::Won);
    StepSeconds(1);
    ASSERT_TRUE(PopupShown("WinPopup"));
    // The win's tune is music, not a missing sound effect; it comes in after the level's music fades.
    StepSeconds(Constant::MUSIC_FADE_OUT_DURATION);
    EXPECT_EQ(AudioManager::Instance()->GetMusicHandler()->CurrentClipId(), AudioIdentifier::WinLoop);
    EXPECT_FALSE(log.Contains("Could not find sound"));
    EXPECT_EQ(Game().Stars(), 1) << "no moves left";
    ASSERT_TRUE(Tap("WinToMapButton"));
    // Read straight after the tap, before the map is shown: the animal is handed over by the
    // button and not by the change of screen.
    EXPECT_EQ(_animal->Status, AnimalStatus::InRescueVehicle);
    RunUntilShown(GameState::Map);
}

// Back or the settings' Leave in the moment between the last match and the win
// popup: the win is counted, not thrown away.
TEST_F(Match3ScreenTest, LeavingAWonLevelBeforeItsPopupCountsTheWin) {
    for (bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "the settings' leave");
        // The fixture is rebuilt by hand because both ways of leaving run inside one test, and the
        // second needs a fresh world with its own animal.
        TearDown();
        SetUp();
        EnterLevel(0);
        PlaySmallLevel(3);
        Drag({0, 0}, {0, 1});
        Settle();
        ASSERT_EQ(Game().Result(), match3::GameResult::Won);
        // Confirms that the test is inside the short gap it is about; with the popup already up,
        // leaving would follow another path.
        ASSERT_FALSE(PopupShown("WinPopup"));
        if (back) {
            // Back goes to the topmost handler, which is asked for after the win so that it is the
            // one in charge at that moment.
            engine::BackHandler* handler = engine::BackHandler::Topmost();
            ASSERT_NE(handler, nullptr);
            handler->HandleBack();
        } else {
            Level().OnSettingsPressed();
            StepFrames(2);
            ASSERT_TRUE(Tap("SettingsLeaveButton"));
        }
        // The same status the win popup's button gives, reached here without the popup.
        EXPECT_EQ(_animal->Status, AnimalStatus::InRescueVehicle);
        RunUntilShown(GameState::Map);
    }
}

// "touchable" in the dump means a touch there would reach the element now.
TEST_F(Match3ScreenTest, TouchableMeansATouchThereWouldReachTheElementNow) {
    // Looks the element up by name in a fresh dump. An entry without the field counts as not
    // touchable, while a name that is not there at all fails the test, so a misspelt name cannot
    // pass as untouchable.
    auto touchable = [this](std::string_view name) {
        for (const auto& element : Dump("ui"))
            if (element["name"] == name) return element.value("touchable", false);
        ADD_FAILURE() << name << " is not in the dump";
        return false;
    };
    RunUntilShown(GameState::MainMenu);
    // EnterLevel is not used because it waits until the level is shown, and this test needs to
    // look while the change is still going on.
    auto animal = std::make_shared<AnimalData>();
    animal->Id = -1;
    _animal = animal;
    Events::Instance().Raise(std::make_shared<GoToMatch3Event>(animal));
    // Runs until the first cell exists, for at most 600 frames; the assertion below then makes
    // sure the change of state is not over yet.
    for (int i = 0; i < 600 && !Find(BoardView::CellName({0, 0})); ++i) StepFrames(1);
    ASSERT_TRUE(GameManager::Instance()->IsChangingState());
    EXPECT_FALSE(touchable(BoardView::CellName({0, 0}))) << "the screen is still changing";
    RunUntilShown(GameState::Match3Game);
    StepFrames(1);
    EXPECT_TRUE(touchable(BoardView::CellName({0, 0})));
    EXPECT_TRUE(touchable("SettingsButton"));
    EXPECT_FALSE(touchable("ShopBackdrop")) << "the shop is closed";

    PlaySmallLevel(3);
    Drag({0, 0}, {0, 1});
    Settle();
    StepSeconds(1);
    ASSERT_TRUE(PopupShown("WinPopup"));
    // These buttons are still in the dump, so a false here means covered and not missing.
    for (const char* covered : {"SettingsButton", "CoinsButton", "BoosterDynamite"})
        EXPECT_FALSE(touchable(covered)) << covered << " is under the win popup";
    EXPECT_TRUE(touchable("WinToMapButton"));
}

TEST_F(Match3ScreenTest, OutOfMovesTheLosePopupSellsMovesRetriesOrLeaves) {
    EnterLevel(0);
    // The one move collects 3 of the 50 paws, so the level is sure to be lost.
    PlaySmallLevel(50);
    Drag({0, 0}, {0, 1});
    Settle();
    StepSeconds(1);
    ASSERT_TRUE(PopupShown("LosePopup"));
    StepSeconds(Constant::MUSIC_FADE_OUT_DURATION);
    EXPECT_EQ(AudioManager::Instance()->GetMusicHandler()->CurrentClipId(), AudioIdentifier::LoseLoop);

    ASSERT_TRUE(Tap("LoseBuyMovesButton"));
    // The moves cost 100 of the 500 gold, and the 5 bought are added to the 0 that were left.
    EXPECT_EQ(Gold(), 400);
    EXPECT_EQ(Game().MovesLeft(), 5);
    EXPECT_EQ(Game().Result(), match3::GameResult::Playing);
    StepSeconds(0.5);
    EXPECT_FALSE(PopupShown("LosePopup"));

    // Plays the bought moves by following the hint, which also covers a board that has refilled at
    // random; it stops as soon as the game has a result.
    for (int i = 0; i < 5 && Game().Result() == match3::GameResult::Playing; ++i) {
        auto move = Game().Hint();
        ASSERT_TRUE(move);
        Drag(move->a, move->b);
        Settle();
    }
    StepSeconds(1);
    ASSERT_TRUE(PopupShown("LosePopup"));
    ASSERT_TRUE(Tap("LoseRetryButton"));
    // A retry goes back to the level's own single move, not to the five that were bought, and
    // clears the goal's count.
    EXPECT_EQ(Game().MovesLeft(), 1);
    EXPECT_EQ(Game().Goals()[0].count, 0);
    StepSeconds(0.5);

    // The same opening drag as before, because the retry starts the level from its beginning.
    Drag({0, 0}, {0, 1});
    Settle();
    StepSeconds(1);
    ASSERT_TRUE(Tap("LoseLeaveButton"));
    RunUntilShown(GameState::Map);
    EXPECT_EQ(_animal->Status, AnimalStatus::WaitingRescue) << "leaving without winning changes no animal";
}

TEST_F(Match3ScreenTest, TheSettingsSwitchSoundOffAndTheLevelThenPlaysNothing) {
    EnterLevel(0);
    PutTheTipAway();
    AudioManager* audio = AudioManager::Instance();
    // Counts the sounds now active that started after the given counter value, so a sound still
    // ringing from earlier is not taken for a new one.
    auto playsAfter = [&](int counter) {
        int plays = 0;
        for (const auto& sound : audio->ActiveSounds())
            if (sound.updateIndex > counter) ++plays;
        return plays;
    };
    // Must be taken before the tap: a sound is counted when its index is greater than this.
    int counter = audio->UpdateCounter();
    TapCell({4, 4});
    EXPECT_GT(playsAfter(counter), 0) << "a tap on a tile clicks";

    ASSERT_TRUE(Tap("SettingsButton"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("SoundToggle"));
    EXPECT_EQ(audio->CurrentAudioState(), AudioManager::AudioState::MusicOnSfxOff);
    ASSERT_TRUE(Tap("SettingsClose"));
    StepSeconds(0.5);
    // Taken again after the settings have closed, so nothing played while using them is counted
    // against the silent taps.
    counter = audio->UpdateCounter();
    TapCell({4, 4});
    TapCell({2, 2});
    EXPECT_EQ(playsAfter(counter), 0);

    ASSERT_TRUE(Tap("SettingsButton"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("SettingsLeaveButton"));
    RunUntilShown(GameState::Map);
    EXPECT_EQ(_animal->Status, AnimalStatus::WaitingRescue);
}

TEST_F(Match3ScreenTest, EachSpecialIsAPictureOfItsOwnWithItsKindInTheMiddleAndTilesStayOnTheBoard) {
    EnterLevel();
    match3::Level level;
    level.number = 98;
    // The top row holds the four specials: Ph a paw clearing across, Lv a leaf clearing down, Bd a
    // bone with dynamite, and * the colour bomb, which has no kind. The rows below are plain
    // tiles.
    level.board = *match3::Board::Parse({"Ph Lv Bd *", "P L B C", "L B C P", "B C P L"});
    level.kinds = {match3::TileKind::Paw, match3::TileKind::Leaf, match3::TileKind::Bone, match3::TileKind::Carrot};
    level.moves = 5;
    level.goals = {match3::Goal{match3::GoalType::Collect, match3::TileKind::Paw, 30, 0}};
    Level().PlayLevel(level);
    StepFrames(1);
    engine::SceneObject* tiles = Find("Tiles");
    ASSERT_NE(tiles, nullptr);
    // Each tile's picture, and the picture on its middle if any.
    std::multiset<std::string> shown;
    for (const auto& tile : tiles->Children()) {
        std::string look = tile->GetComponent<engine::Image>()->GetSprite().Name();
        // A special's look is its own picture, a plus and the picture of its kind, such as
        // SpecialDynamite+TileBone; a tile without a mark keeps the bare name.
        if (auto* mark = tile->Find("Mark")) look += "+" + mark->GetComponent<engine::Image>()->GetSprite().Name();
        shown.insert(look);
    }
    for (const char* special : {"SpecialLineAcross+TilePaw", "SpecialLineDown+TileLeaf",
                                "SpecialDynamite+TileBone", "ColorBomb"})
        EXPECT_EQ(shown.count(special), 1u) << special;
    // One P in each of the three lower rows; the paw in the corner is listed under its special
    // look instead.
    EXPECT_EQ(shown.count("TilePaw"), 3u) << "plain tiles carry nothing";
    // Cuts the look at the plus to get the tile's own picture. Without a plus, find gives npos and
    // substr keeps the whole name.
    for (const auto& look : shown) EXPECT_TRUE(engine::Sprite::Load(look.substr(0, look.find('+'))).IsValid()) << look;

    // New tiles fall in from above: every tile is drawn within the board.
    const engine::Rect board = tiles->GetComponent<engine::UiRect>()->ScreenRect();
    std::vector<engine::UiRenderSystem::DrawItem> items;
    engine::UiRenderSystem::Get()->CollectDrawOrder(items);
    int clipped = 0;
    // Takes the direct children of Tiles and leaves out Tiles itself; the marks sit one level
    // deeper, so they are not counted.
    for (const auto& item : items)
        if (&item.Item->GetSceneObject() != tiles && item.Item->GetSceneObject().Parent() == tiles) {
            ASSERT_TRUE(item.Clip.has_value());
            EXPECT_EQ(*item.Clip, board.Normalized());
            ++clipped;
        }
    // Four rows of four tiles; the count also keeps the loop from passing because it found nothing
    // to check.
    EXPECT_EQ(clipped, 16);
}

TEST_F(Match3ScreenTest, TheDumpNamesEveryCellWithItsKindAndSpecial) {
    EnterLevel(0);
    auto level = GetEngine().GetOrAddSystem<engine::ScriptRunner>().BuildDump()["level"];
    EXPECT_EQ(level["number"], 0);
    EXPECT_EQ(level["movesLeft"], Game().MovesLeft());
    EXPECT_EQ(level["result"], "Playing");
    EXPECT_EQ(level["hintShown"], false);
    const match3::Board& board = Game().GetBoard();
    // Holes get no entry in the dump, so the expected size is the number of playable cells and not
    // width times height.
    int playable = 0;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) playable += board.Playable({x, y}) ? 1 : 0;
    ASSERT_EQ(level["cells"].size(), static_cast<size_t>(playable));
    for (const auto& cell : level["cells"]) {
        // The dump's col is x and its row is y, the order in which CellName and the board take
        // them.
        Vector2Int c{cell["col"].get<int>(), cell["row"].get<int>()};
        EXPECT_EQ(cell["name"], BoardView::CellName(c));
        EXPECT_NE(Find(cell["name"].get<std::string>()), nullptr);
        EXPECT_EQ(cell["kind"], std::string(match3::ToString(board.At(c).kind)));
        EXPECT_EQ(cell["special"], std::string(match3::ToString(board.At(c).special)));
    }
    ASSERT_EQ(level["goals"].size(), Game().Goals().size());
    EXPECT_EQ(level["goals"][0]["remaining"], Game().Goals()[0].Remaining());
    EXPECT_EQ(level["boosters"]["Dynamite"], 0);
}

} // namespace
} // namespace wildmend::testing
