// The level's ties to the rest of the game: the coin service, the win popup's
// two ways on, the lose popup's ways out and the jumping animal picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Match3World.h"
#include "animals/AnimalManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/services/ScopedEnv.h"
#include "foundation/Events.h"
#include "match3/AnimalAnimationController.h"
#include "match3/CoinService.h"
#include "match3/CoinShopPopup.h"
#include "match3/LosePopup.h"
#include "match3/Match3Manager.h"
#include "match3/WinPopup.h"
#include "persistence/ResourceManager.h"
#include "scenes/Match3Popups.h"
#include "scenes/UiKit.h"
#include "shop/FakeShopManager.h"
#include "support/EventRecorder.h"

namespace wildmend::testing {
namespace {

using ::testing::ElementsAre;

// Adds to Match3World a canvas for popups, an event recorder and short ways to read gold, texts
// and the analytics file. The canvas is made on first use, so a test that boots the game again can
// do so before anything is built.
class Match3InterfaceTest : public Match3World {
protected:
    // A canvas of the boot scene, so popups outlive the changes of screen they cause.
    engine::SceneObject* Canvas() {
        if (!_canvas) {
            // The first loaded scene is used because tapping a popup's button changes the screen,
            // and a canvas in the screen being left would go away with the popup under test.
            auto* boot = GetEngine().Scenes().LoadedScenes().front();
            _canvas = UiKit::CreateCanvas(*boot, "TestCanvas", 500);
            // The recorder sits on the canvas object, so it too lasts across screen changes and
            // keeps its counts.
            _recorder = _canvas->AddComponent<EventRecorder>();
        }
        return _canvas.Get();
    }
    EventRecorder& Recorder() {
        // Asking for the canvas first makes sure the recorder exists. Without that a test that has
        // built no popup would dereference an empty reference.
        Canvas();
        return *_recorder;
    }
    int32_t Gold() { return ResourceManager::Instance()->PlayerGold(); }
    // Adds an animal to the game's own list and returns the shared record, so a test sees the
    // changes the game makes to it.
    std::shared_ptr<AnimalData> AddAnimal(AnimalStatus status) {
        auto& animals = AnimalManager::Instance()->Animals();
        auto animal = std::make_shared<AnimalData>();
        // The id is the list's size before the insert, so it equals the animal's index: the first
        // gets 0, the second 1. Tests rely on this when they name an animal by number.
        animal->Id = static_cast<int32_t>(animals.size());
        animal->Status = status;
        animals.push_back(animal);
        return animal;
    }
    // Reads the file anew on each call, one JSON value per line. If nothing has been written the
    // list is empty, and a broken line throws and fails the test.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DataDir() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The text at "Name/child/...", the first part found anywhere.
    std::string TextOf(std::string_view path) {
        // For "CoinPack0/Content/Label" this finds CoinPack0 anywhere and then follows
        // Content/Label from there. Without a slash the whole path is the name.
        auto slash = path.find('/');
        auto* object = Find(path.substr(0, slash));
        if (object && slash != std::string_view::npos) object = object->Find(path.substr(slash + 1));
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? std::string(text->GetText()) : "<none>";
    }
    // Pressed twice, as an eager player would.
    void TapTwice(std::string_view name) {
        // The first tap has to land. The second one's result is ignored, since the popup may
        // already be closing; callers check that the action still happened once.
        ASSERT_TRUE(Tap(name)) << name;
        Tap(name);
    }

    engine::Ref<engine::SceneObject> _canvas;
    engine::Ref<EventRecorder> _recorder;
};

TEST_F(Match3InterfaceTest, CoinsAreTheGoldAndSpendingNeverGoesBelowNothing) {
    CoinService* coins = CoinService::Instance();
    ASSERT_NE(coins, nullptr);
    std::vector<int32_t> told;
    coins->BalanceChanged.AddListener([&](int32_t balance) { told.push_back(balance); });
    EXPECT_EQ(coins->Balance(), 500);

    coins->Spend(120);
    // 380 coins are left, so 381 is one too many. A refusal takes nothing, not even the part that
    // could be paid, and a negative amount cannot be used to gain coins.
    EXPECT_FALSE(coins->TrySpend(381)) << "more than the balance";
    EXPECT_FALSE(coins->TrySpend(-5));
    EXPECT_EQ(Gold(), 380);
    EXPECT_TRUE(coins->TrySpend(380));
    coins->Spend(100); // the rescue centre's skip is granted whatever the balance
    coins->Add(70);
    EXPECT_EQ(Gold(), 70);
    // Four values for six calls: the two refusals say nothing, while the Spend at an empty balance
    // still reports its 0.
    EXPECT_THAT(told, ElementsAre(380, 0, 0, 70));
}

TEST_F(Match3InterfaceTest, TakingAPackAddsItsCoinsAndSendsItsEventThenTheThankYou) {
    CoinService* coins = CoinService::Instance();
    ASSERT_GE(coins->Packs().size(), 3u);
    EXPECT_EQ(coins->Packs()[0].coins, 500);

    // Capturing starts before the pack is taken, so that the log line of the event is included.
    engine::LogCapture log;
    ASSERT_TRUE(coins->TakePack(0));
    EXPECT_EQ(Gold(), 1000);
    auto events = AnalyticsEvents();
    // Both events are in the file as soon as TakePack returns, before any frame has passed, and
    // the purchase of the pack comes first.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "500CoinsPackagePurchased");
    EXPECT_EQ(events[0]["fields"]["Scene"], "MainMenu");
    EXPECT_EQ(events[1]["event"], "FirstPurchaseDone") << "a pack is a purchase as far as analytics go";
    EXPECT_EQ(log.Count("Sending analytics event: 500CoinsPackagePurchased"), 1);
    StepSeconds(0.5);
    EXPECT_TRUE(Find("MessagePopup")->ActiveSelf());
    EXPECT_EQ(Find("MessagePopup")->FindDeep("Title")->GetComponent<engine::Text>()->GetText(), "Thank you!");

    // Index 3 is refused along with the plainly bad ones, so with the check above there are
    // exactly three packs. Neither gold nor analytics may change.
    for (int bad : {-1, 3, 99}) EXPECT_FALSE(coins->TakePack(bad)) << bad;
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(AnalyticsEvents().size(), 2u);
}

TEST_F(Match3InterfaceTest, TheCoinShopShowsStorePricesAndTakesAPackByATap) {
    engine::test::ScopedEnv env;
    // Set before the game boots, so the currency is in place by the time the shop and its prices
    // are created.
    env.Set("WILDMEND_CURRENCY", "EUR");
    BootGame({.WithDisplay = false});
    RunUntilShown(GameState::MainMenu);
    // Canvas is called after BootGame, so the shop is built in the scenes of the new boot.
    CoinShopPopup* shop = Match3Popups::BuildCoinShopPopup(Canvas());
    StepFrames(1);
    shop->Show();
    StepSeconds(0.5);
    // Euro prices use a decimal comma with the sign at the end, while the coin amounts below group
    // their thousands with a comma whatever the currency.
    EXPECT_EQ(TextOf("CoinPack0/Content/Label"), "0,99 €");
    EXPECT_EQ(TextOf("CoinPack2/Content/Label"), "6,99 €");
    EXPECT_EQ(TextOf("CoinPackRow1/Coins"), "1,500");
    EXPECT_EQ(TextOf("Balance/Amount"), "500");

    ASSERT_TRUE(Tap("CoinPack1"));
    EXPECT_EQ(Gold(), 2000);
    // The 1,500 coins of the pack join the starting 500, and the open shop shows the new balance
    // without being shown again.
    EXPECT_EQ(TextOf("Balance/Amount"), "2,000");
    // The purchase of the pack is the first line; the general purchase event follows it.
    EXPECT_EQ(AnalyticsEvents().front()["event"], "1500CoinsPackagePurchased");
    StepSeconds(0.5);
    // The thank-you message is answered before the shop is closed, with time for each to finish
    // its animation.
    ASSERT_TRUE(Tap("MessageOk"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("CoinShopClose"));
    StepSeconds(0.5);
    EXPECT_FALSE(Find("CoinShopPopup")->ActiveSelf());
}

// Ten entries, of which the first and last are kept. The amounts probe the number handling:
// 4294967796 is 2^32 + 500, so cut to 32 bits it would pass as a normal pack of 500, and the next
// is the largest unsigned 64-bit value. One million is still accepted.
TEST(CoinPackContent, BadEntriesAreSkippedWithAnErrorLine) {
    auto json = nlohmann::ordered_json::parse(R"({"coinPacks": [
        {"coins": 500, "title": "ok", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": "500", "title": "coins as text", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": 0, "title": "nothing", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": -5, "title": "negative", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": 4294967796, "title": "wraps to 500", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": 18446744073709551615, "title": "huge", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": 2.5, "title": "fraction", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        {"coins": 10, "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"},
        [],
        {"coins": 1000000, "title": "most", "fakePriceUSD": "a", "fakePriceEUR": "b", "fakePricePLN": "c", "fakePriceDKK": "d"}
    ]})");
    engine::LogCapture log;
    auto packs = CoinPack::FromJson(json);
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].title, "ok");
    EXPECT_EQ(packs[1].coins, 1000000);
    // One line for each refused entry: six with bad amounts, one without a title and one that is
    // not an object.
    EXPECT_EQ(log.Count("CoinPacks: entry"), 8);

    EXPECT_TRUE(CoinPack::FromJson(nlohmann::ordered_json::parse(R"({"packs": []})")).empty());
    EXPECT_TRUE(CoinPack::LoadAll("content/NoSuchPacks").empty());
    // The log is counted over the whole test, so the two are one for JSON without the expected
    // list and one for a file that does not exist.
    EXPECT_EQ(log.Count("the coin shop has no packs"), 2);
}

TEST_F(Match3InterfaceTest, WinningToTheMapPutsTheLevelsAnimalInTheVehicleOnce) {
    auto animal = AddAnimal(AnimalStatus::WaitingRescue);
    animal->TravelDistance = 100; // a drive that lasts while the test looks
    // The popup finds its animal through this static field, so it has to be set before the win is
    // acted on.
    Match3Manager::CurrentAnimal = animal;
    auto win = Match3Popups::BuildWinPopup(Canvas(), {});
    EXPECT_EQ(Find("WinToRescueCentreButton"), nullptr) << "the level's win leads to the map only";
    StepFrames(1);
    win.Popup->Show();
    StepSeconds(0.5);
    TapTwice("WinToMapButton");
    EXPECT_EQ(animal->Status, AnimalStatus::InRescueVehicle);
    // The button was tapped twice, yet the change of status is announced once, for the animal with
    // id 0.
    EXPECT_EQ(Recorder().Count("status 0 InRescueVehicle"), 1);
    RunUntilShown(GameState::Map);
}

TEST_F(Match3InterfaceTest, WinningWithTheMapPanelsFreshRecordLeavesTheListAlone) {
    AddAnimal(AnimalStatus::Idle);
    auto fresh = std::make_shared<AnimalData>();
    // An id of -1 matches no animal in the list, and the record itself is never added to it.
    fresh->Id = -1;
    Match3Manager::CurrentAnimal = fresh;
    auto win = Match3Popups::BuildWinPopup(Canvas(), {});
    StepFrames(1);
    win.Popup->Show();
    // Called directly, since this test is about the animal and not about the button.
    win.Popup->OnGoToMap();
    RunUntilShown(GameState::Map);
    const auto& animals = AnimalManager::Instance()->Animals();
    // The fresh record is not added, and the idle animal with id 0 is not mistaken for it.
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_EQ(animals[0]->Status, AnimalStatus::Idle);
}

TEST_F(Match3InterfaceTest, WinningTheTreatmentChangesOnlyALiveAnimalInExaminationAndAlwaysGoesOn) {
    struct Case {
        const char* Name;
        std::vector<AnimalStatus> Animals;
        // The index sent with the event that opens the merge game. It may point past the list, as
        // 4 does with a single animal.
        int32_t Treated;
        // The animal expected to go into surgery; -1 for none.
        int32_t Healed;
    };
    using S = AnimalStatus;
    for (const Case& c : {Case{"the treated animal", {S::InExamination}, 0, 0},
                          Case{"the second of two", {S::InExamination, S::InExamination}, 1, 1},
                          Case{"an empty list (the map's merge button)", {}, 0, -1},
                          Case{"past the end", {S::InExamination}, 4, -1},
                          Case{"not in examination", {S::InReception}, 0, -1},
                          Case{"already won", {S::InSurgery}, 0, -1}}) {
        SCOPED_TRACE(c.Name);
        // The cases share one running game, so the animals of the previous case have to go first;
        // otherwise ids and indexes would no longer start at 0.
        AnimalManager::Instance()->Animals().clear();
        std::vector<std::shared_ptr<AnimalData>> animals;
        for (AnimalStatus status : c.Animals) animals.push_back(AddAnimal(status));
        // Goes through the real event and screen change, which is how the game learns which animal
        // is being treated.
        Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(c.Treated));
        RunUntilShown(GameState::MergeGame);

        auto win = Match3Popups::BuildWinPopup(Canvas(), {.Title = "Healed!", .Message = "", .ToMap = false,
                                                          .ToRescueCentre = true});
        StepFrames(1);
        win.Popup->SetStars(3);
        win.Popup->Show();
        StepSeconds(0.5);
        engine::LogCapture log;
        // Cleared just before the tap, so that events from the previous case and from opening the
        // merge game are not counted.
        Recorder().Clear();
        TapTwice("WinToRescueCentreButton");
        RunUntilShown(GameState::RescueClinic);
        // The healed animal moves on to surgery and the others keep the status they came with. In
        // the case of two, index 1 changes and index 0 stays in examination.
        for (size_t i = 0; i < animals.size(); ++i)
            EXPECT_EQ(animals[i]->Status, static_cast<int32_t>(i) == c.Healed ? S::InSurgery : c.Animals[i]) << i;
        EXPECT_EQ(Recorder().Count("status " + std::to_string(c.Treated) + " InSurgery"), c.Healed >= 0 ? 1 : 0);
        // When no animal can be healed the popup logs one line, even after two taps, and the
        // clinic still opens.
        EXPECT_EQ(log.Count("WinPopup:"), c.Healed >= 0 ? 0 : 1);
        // The canvas outlives the screens, so an old popup would stay on it and the next case
        // could find and tap its button.
        engine::DestroyImmediate(&win.Popup->GetSceneObject());
    }
}

TEST_F(Match3InterfaceTest, TheStarsShowTheCountGivenClampedToThree) {
    auto win = Match3Popups::BuildWinPopup(Canvas(), {});
    StepFrames(1);
    struct Case {
        int Given, Shown;
    };
    // Seven is held at three and -2 at zero. The same popup is used throughout, so the last case
    // also shows that stars lit earlier go out again.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{-2, 0}}) {
        win.Popup->SetStars(c.Given);
        win.Popup->Show();
        // Long enough for the stars to finish appearing; sooner, their scale might not yet be back
        // at 1.
        StepSeconds(1.5);
        EXPECT_EQ(win.Popup->Stars(), c.Shown);
        for (int i = 0; i < WinPopup::MAX_STARS; ++i) {
            auto* star = Find("WinStar" + std::to_string(i))->GetComponent<engine::Image>();
            // Full alpha marks an earned star. The others stay in place at full size with another
            // alpha.
            EXPECT_EQ(star->Color.a == 1.0f, i < c.Shown) << c.Given << " star " << i;
            EXPECT_FLOAT_EQ(star->GetSceneObject().GetComponent<engine::UiRect>()->LocalScale.x, 1.0f);
        }
        win.Popup->Hide();
        StepSeconds(0.5);
        EXPECT_FALSE(win.Popup->GetSceneObject().ActiveSelf());
    }
}

TEST_F(Match3InterfaceTest, LeavingALostLevelChangesNoAnimal) {
    auto animal = AddAnimal(AnimalStatus::WaitingRescue);
    Match3Manager::CurrentAnimal = animal;
    LosePopup* lose = Match3Popups::BuildLosePopup(Canvas());
    StepFrames(1);
    lose->Show();
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("LoseLeaveButton"));
    RunUntilShown(GameState::Map);
    EXPECT_EQ(animal->Status, AnimalStatus::WaitingRescue);
    // Not even an event with an unchanged status is raised, so listeners are not told of a change
    // that did not happen.
    EXPECT_EQ(Recorder().Count("status 0 WaitingRescue"), 0);
    EXPECT_EQ(Gold(), 500);
}

TEST_F(Match3InterfaceTest, MoreMovesCostGoldOnlyWhenThePlayerHasIt) {
    LosePopup* lose = Match3Popups::BuildLosePopup(Canvas());
    std::vector<std::string> calls;
    // The three callbacks write to one list, which lets the end of the test check their order and
    // that none ran twice.
    lose->MovesBought = [&](int moves) { calls.push_back("moves " + std::to_string(moves)); };
    lose->Retry = [&] { calls.push_back("retry"); };
    lose->NeedsCoins = [&] { calls.push_back("coins"); };
    StepFrames(1);
    lose->Show();
    StepSeconds(0.5);
    EXPECT_EQ(TextOf("LoseBuyMovesButton/PriceChip/Price"), "100");

    // 500 less 401 is 99, one coin short of the price. The tap then asks for coins, takes nothing
    // and leaves the popup open.
    ResourceManager::Instance()->DeductPlayerGold(401); // 99 left
    ASSERT_TRUE(Tap("LoseBuyMovesButton"));
    EXPECT_EQ(Gold(), 99);
    EXPECT_TRUE(lose->IsShown()) << "still offered once the player has the coins";

    // Exactly 100 is enough, and the purchase brings the gold to 0 and starts closing the popup.
    ResourceManager::Instance()->AddPlayerGold(1);
    ASSERT_TRUE(Tap("LoseBuyMovesButton"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(lose->IsShown());
    Tap("LoseBuyMovesButton"); // closing: no second purchase

    lose->Show();
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("LoseRetryButton"));
    // Four taps and three calls: the tap on the closing popup added nothing. Retry works after the
    // popup is shown again and costs no gold.
    EXPECT_THAT(calls, ElementsAre("coins", "moves 5", "retry"));
}

TEST_F(Match3InterfaceTest, TheAnimalPictureJumpsOnEveryGoalCount) {
    auto* picture = UiKit::CreatePicture(Canvas(), "Animal", "Raccoon", UiKit::CENTRE, {0, 0}, {300, 300});
    auto* animator = picture->GetSceneObject().AddComponent<engine::Animator>();
    // The animator has its controller before AnimalAnimationController joins the same object, so
    // the states are there when the first event arrives.
    animator->SetController(engine::AnimatorPresets::Jump());
    picture->GetSceneObject().AddComponent<AnimalAnimationController>();
    StepFrames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Events::Instance().Raise(std::make_shared<GoalItemCollectedEvent>());
    StepFrames(2);
    EXPECT_TRUE(animator->IsInState("Jump"));
    // One second is longer than the jump, which returns to Idle without another event.
    StepSeconds(1);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // Counted before the picture is destroyed, because other objects may listen to the same event.
    // One handler fewer afterwards shows that the component took its own off; left behind, it
    // would be called on a destroyed object.
    const size_t handlers = Events::Instance().HandlerCount<GoalItemCollectedEvent>();
    engine::DestroyImmediate(&picture->GetSceneObject());
    EXPECT_EQ(Events::Instance().HandlerCount<GoalItemCollectedEvent>(), handlers - 1);
}

} // namespace
} // namespace wildmend::testing
