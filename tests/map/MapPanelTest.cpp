// The map panel: the gold counter counting to each new value after the
// rewards have flown, the rescue centre badge and the coin shop toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animals/AnimalWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "foundation/Helper.h"
#include "map/PanelMap.h"

namespace wildmend::testing {
namespace {

// The largest the counter was drawn: LateUpdate runs after the routines, before the frame is drawn.
class PopProbe : public engine::Component {
public:
    float Largest = 0;

protected:
    // Keeps the maximum because a pop can start and end within one Step; reading the scale after
    // the Step would then find 1 again.
    void LateUpdate() override {
        if (auto* rect = GetComponent<engine::UiRect>()) Largest = std::max(Largest, rect->LocalScale.x);
    }
};

class MapPanelTest : public AnimalWorld {
protected:
    // The text and the badge are attached inside the scope, and one frame runs before the tests
    // begin, so the counter already shows the balance when they read it.
    void SetUp() override {
        AnimalWorld::SetUp();
        StartManager({});
        {
            engine::ConstructionScope scope;
            engine::SceneObject* object = GetEngine().CreateObject("Panel");
            Panel = object->AddComponent<PanelMap>();
            Gold = object->CreateChild("Gold");
            Gold->AddComponent<engine::UiRect>();
            Panel->GoldText = Gold->AddComponent<engine::Text>();
            Badge = object->CreateChild("Badge");
            Panel->RescueCentreButtonNotificationIcon = Badge;
        }
        Step(1);
    }
    std::string Shown() const { return Panel->ShownGold(); }
    float Pop() const { return Gold->GetComponent<engine::UiRect>()->LocalScale.x; }
    int32_t Balance() { return Resources->PlayerGold(); }

    PanelMap* Panel = nullptr;
    engine::SceneObject* Gold = nullptr;
    engine::SceneObject* Badge = nullptr;
};

TEST_F(MapPanelTest, TheCounterShowsTheGoldAndCountsAChangeAfterTheFlightsHaveLanded) {
    const int32_t start = Balance();
    EXPECT_EQ(Shown(), Helper::FormatN0(start));
    Resources->AddPlayerGold(1000);
    // Stops 0.05 s short of the delay. The next step ends 0.3 s into a count of 1000 / 2000 = 0.5
    // s, which is midway, and the last one ends 0.3 s after the count is over.
    StepSeconds(PanelMap::GOLD_COUNT_DELAY - 0.05);
    EXPECT_EQ(Shown(), Helper::FormatN0(start)) << "waits for the flying rewards";
    EXPECT_FLOAT_EQ(Pop(), 1.0f);
    StepSeconds(0.1 + 0.25);
    EXPECT_FLOAT_EQ(Pop(), PanelMap::COUNTER_POP);
    // Takes out the one thousands comma so the number can be parsed. This needs a shown value of
    // at least 1,000: without a comma find returns npos and erase throws.
    const int64_t midway = std::stoll(std::string(Shown()).erase(Shown().find(','), 1));
    EXPECT_GT(midway, start) << "counting";
    EXPECT_LT(midway, start + 1000);
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), Helper::FormatN0(start + 1000));
    EXPECT_FLOAT_EQ(Pop(), 1.0f);
}

TEST_F(MapPanelTest, CountingTakesTheChangeOverTwoThousandSecondsEitherWay) {
    struct Case {
        int32_t Change;
        float Seconds;
    };
    // The length comes from the size of the change and not its sign: 200 / 2000 = 0.1 s, and -300
    // gives 0.15 s.
    for (Case c : {Case{200, 0.1f}, Case{1000, 0.5f}, Case{-300, 0.15f}, Case{0, 0.0f}})
        EXPECT_FLOAT_EQ(PanelMap::CountSeconds(c.Change), c.Seconds) << c.Change;
}

TEST_F(MapPanelTest, AChangeOfNothingPopsTheCounterAndSettlesAfterOneFrame) {
    const std::string before = Shown();
    auto* probe = Gold->AddComponent<PopProbe>();
    Resources->AddPlayerGold(0);
    // Ends half a frame before the delay does, so the single Step below is the one that crosses
    // it, whatever rounding the frame times bring.
    StepSeconds(PanelMap::GOLD_COUNT_DELAY - FRAME / 2);
    EXPECT_FLOAT_EQ(probe->Largest, 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(probe->Largest, PanelMap::COUNTER_POP) << "drawn popped for one frame";
    EXPECT_EQ(Shown(), before);
    // The scale is already back at 1 after the same Step, so only the probe can tell that the pop
    // was there.
    EXPECT_FLOAT_EQ(Pop(), 1.0f);
}

TEST_F(MapPanelTest, TwoChangesRunTwoCountsAndTheLastToFinishLeavesTheFinalValue) {
    const int32_t start = Balance();
    // The first count lasts 0.1 s and the second 0.05 s, but the second starts half a second
    // later. It therefore ends last and leaves start + 200 - 100.
    Resources->AddPlayerGold(200);
    StepSeconds(0.5);
    Resources->DeductPlayerGold(100);
    StepSeconds(PanelMap::GOLD_COUNT_DELAY + 1);
    EXPECT_EQ(Shown(), Helper::FormatN0(start + 100));
}

// Paying more than the player has takes what there is: the count runs from
// that gold down to 0, never through gold the player never had.
TEST_F(MapPanelTest, ADeductionThatMeetsNothingCountsFromTheGoldThereWas) {
    // Brings the balance to a known 40 and waits for that count to end, so the values collected
    // below belong to the second deduction alone.
    Resources->DeductPlayerGold(Balance() - 40);
    StepSeconds(PanelMap::GOLD_COUNT_DELAY + 1);
    ASSERT_EQ(Shown(), "40");
    // Only 40 can be taken. A count worked out from the 100 asked for would begin at 0 + 100 and
    // show values above 40.
    Resources->DeductPlayerGold(100);
    ASSERT_EQ(Balance(), 0);
    std::vector<std::string> shown;
    // Collects each different value once, in order. The frames must outlast the delay and the 40 /
    // 2000 = 0.02 s of counting, or the last value would not be 0 yet.
    for (int i = 0; i < 120; ++i) {
        Step(1);
        if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
    }
    for (const std::string& value : shown) EXPECT_LE(std::stoi(value), 40) << value;
    EXPECT_EQ(shown.back(), "0");
}

TEST_F(MapPanelTest, TheBadgeShowsExactlyWhileAnimalsWaitInTheRescueCentre) {
    auto animal = std::make_shared<AnimalData>();
    Manager->Animals().push_back(animal);
    // ChangeStatus is used here, not a plain write to the field, because the badge of a running
    // panel follows the status events.
    Manager->ChangeStatus(animal, AnimalStatus::InReception);
    EXPECT_TRUE(Badge->ActiveSelf());
    Manager->ChangeStatus(animal, AnimalStatus::InExamination);
    EXPECT_FALSE(Badge->ActiveSelf()) << "its timer runs";
}

// A map loaded while an animal already waits: no status event comes, and the
// badge laid out hidden must show on the panel's first frame (and the other way round).
TEST_F(MapPanelTest, TheBadgeIsRightFromThePanelsFirstFrame) {
    auto animal = std::make_shared<AnimalData>();
    Manager->Animals().push_back(animal);
    Manager->ChangeStatus(animal, AnimalStatus::InReception);
    for (bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "an animal waits" : "none waits");
        if (!waiting) Manager->ChangeStatus(animal, AnimalStatus::InExamination);
        engine::SceneObject* badge = nullptr;
        {
            engine::ConstructionScope scope;
            engine::SceneObject* object = GetEngine().CreateObject("NewPanel");
            auto* panel = object->AddComponent<PanelMap>();
            badge = object->CreateChild("NewBadge");
            // The badge starts in the opposite of the expected state on each pass, so it is right
            // only if the new panel sets it itself.
            badge->SetActive(!waiting);
            panel->RescueCentreButtonNotificationIcon = badge;
        }
        Step(1);
        EXPECT_EQ(badge->ActiveSelf(), waiting);
    }
}

TEST_F(MapPanelTest, TheCoinButtonOpensThePopupAndThenClosesIt) {
    int made = 0;
    Panel->BuyCoinsPopupTemplate = [&made](engine::SceneObject* parent) {
        ++made;
        return parent->CreateChild("Coins");
    };
    Panel->OnCoinButtonPressed();
    ASSERT_NE(Panel->BuyCoinsPopup(), nullptr);
    // The Ref outlives the popup and shows that it was really destroyed, not just forgotten by the
    // panel. The destruction is checked a frame after the press.
    engine::Ref<engine::SceneObject> first(Panel->BuyCoinsPopup());
    Panel->OnCoinButtonPressed();
    Step(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(Panel->BuyCoinsPopup(), nullptr);
    EXPECT_EQ(made, 1);

    // Closed by its own button (hidden), the next press opens a fresh one.
    Panel->OnCoinButtonPressed();
    // The panel still holds the hidden popup, so the toggle has to go by whether it is active.
    // Going by the pointer alone, the next press would only close it and made would stay at 2.
    Panel->BuyCoinsPopup()->SetActive(false);
    Panel->OnCoinButtonPressed();
    EXPECT_EQ(made, 3);
    ASSERT_NE(Panel->BuyCoinsPopup(), nullptr);
    EXPECT_TRUE(Panel->BuyCoinsPopup()->ActiveSelf());
}

} // namespace
} // namespace wildmend::testing
