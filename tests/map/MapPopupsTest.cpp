// The map's rescue and rewards popups and the flying reward icons.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "animals/AnimalWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "map/FlyingReward.h"
#include "map/PopupMapRescue.h"
#include "map/PopupMapRewards.h"

namespace wildmend::testing {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Remembers the level requests.
class LevelRequests : public engine::Component {
public:
    std::vector<std::shared_ptr<AnimalData>> Animals;

protected:
    void Awake() override { Events::Instance().AddListener<GoToMatch3Event>(this, &LevelRequests::On, false); }
    void OnDestroy() override { Events::Instance().RemoveListener<GoToMatch3Event>(this, &LevelRequests::On); }

private:
    void On(const GoToMatch3Event& e) { Animals.push_back(e.Animal); }
};

// Gives the reward in the shared form AnimalData holds; a test passes nullptr instead for a slot
// that is missing.
std::shared_ptr<Reward> Slot(CommodityType commodity, int32_t quantity) {
    return std::make_shared<Reward>(Reward{commodity, quantity});
}

class MapPopupsTest : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        StartManager({});
        // The scope lasts to the end of SetUp, so the slots and the icon template are in place
        // before it closes.
        engine::ConstructionScope scope;
        Levels = GetEngine().CreateObject("Levels")->AddComponent<LevelRequests>();
        Rescue = BuildPopup<PopupMapRescue>("RescuePopup");
        Rewards = BuildPopup<PopupMapRewards>("RewardsPopup");
        for (size_t k = 0; k < PopupMapRewards::SLOTS; ++k) {
            SceneObject* slot = Rewards->GetSceneObject().CreateChild("RewardSlot" + std::to_string(k));
            slot->AddComponent<engine::UiRect>()->AnchoredPosition = {100.0f * static_cast<float>(k), 0};
            Rewards->Slots[k] = {slot->AddComponent<engine::Image>(), slot->CreateChild("Text")->AddComponent<engine::Text>()};
        }
        // Each icon made is noted in Flights, whoever asks for it. It is handed over inactive, so
        // the popup has to switch it on.
        Rewards->FlyingRewardTemplate = [this](SceneObject* parent) {
            SceneObject* icon = parent->CreateChild("FlyingReward");
            icon->SetActive(false);
            icon->AddComponent<engine::UiRect>();
            auto* flying = icon->AddComponent<FlyingReward>();
            Flights.push_back(flying);
            return icon;
        };
    }
    // The animator sits on the holder but drives the Content child, which carries the rect and the
    // group for it. The animal images are left unset, as only one test looks at them.
    template <class T> T* BuildPopup(const std::string& name) {
        SceneObject* holder = GetEngine().CreateObject(name);
        holder->AddComponent<engine::UiRect>();
        SceneObject* content = holder->CreateChild("Content");
        content->AddComponent<engine::UiRect>();
        content->AddComponent<engine::UiGroup>();
        auto* popup = holder->AddComponent<T>();
        popup->PopupAnimator = holder->AddComponent<engine::Animator>(engine::AnimatorPresets::Popup(content));
        return popup;
    }
    // Writes the status directly, so no change is announced and no timer starts: a WaitingRescue
    // animal counts as already reached by the vehicle.
    std::shared_ptr<AnimalData> AddAnimal(AnimalStatus status) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = static_cast<int32_t>(Manager->Animals().size());
        animal->Status = status;
        Manager->Animals().push_back(animal);
        return animal;
    }
    std::shared_ptr<AnimalData> Homecoming(std::shared_ptr<Reward> a, std::shared_ptr<Reward> b,
                                           std::shared_ptr<Reward> c) {
        auto animal = AddAnimal(AnimalStatus::ReturningToNature);
        animal->Reward1 = std::move(a);
        animal->Reward2 = std::move(b);
        animal->Reward3 = std::move(c);
        return animal;
    }
    // The frame after the event lets the popup open before a test presses its buttons.
    void ShowRewards(const std::shared_ptr<AnimalData>& animal) {
        Events::Instance().Raise(std::make_shared<ShowRewardsPopupEvent>(animal));
        Step(1);
    }
    // Counts only icons that are still alive, as the Ref of a finished flight is false. A test
    // must ask before the flights end, about 1.75 s after they start.
    std::map<CommodityType, int> FlightsByKind() const {
        std::map<CommodityType, int> kinds;
        for (const auto& flight : Flights)
            if (flight) ++kinds[flight->CommodityType];
        return kinds;
    }

    LevelRequests* Levels = nullptr;
    PopupMapRescue* Rescue = nullptr;
    PopupMapRewards* Rewards = nullptr;
    std::vector<engine::Ref<FlyingReward>> Flights;
};

TEST_F(MapPopupsTest, TheRescuePopupShowsTheAnimalHurtAndBackHomeItShowsItHealed) {
    // Both popups share the image fields through MapAnimalPopup, so one loop fits them out. The
    // sprite names below belong to an AnimalData whose kind was left at its default.
    for (MapAnimalPopup* popup : std::initializer_list<MapAnimalPopup*>{Rescue, Rewards}) {
        popup->AnimalImage = popup->GetSceneObject().CreateChild("Animal")->AddComponent<engine::Image>();
        popup->AnimalBlinkImage = popup->GetSceneObject().CreateChild("Blink")->AddComponent<engine::Image>();
    }
    Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(AddAnimal(AnimalStatus::WaitingRescue)));
    Step(1);
    EXPECT_EQ(Rescue->AnimalImage->GetSprite().Name(), "Raccoon");
    EXPECT_EQ(Rescue->AnimalBlinkImage->GetSprite().Name(), "RaccoonBlink");
    ShowRewards(Homecoming(Slot(CommodityType::Gold, 100), nullptr, nullptr));
    EXPECT_EQ(Rewards->AnimalImage->GetSprite().Name(), "RaccoonHealed");
    EXPECT_EQ(Rewards->AnimalBlinkImage->GetSprite().Name(), "RaccoonHealedBlink");
}

TEST_F(MapPopupsTest, TheRescueButtonStartsTheLevelForAnArrivedAnimalAndSendsTheVehicleToAnIdleOne) {
    auto waiting = AddAnimal(AnimalStatus::WaitingRescue);
    Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(waiting));
    Step(1);
    EXPECT_TRUE(Rescue->IsOpen());
    EXPECT_EQ(Rescue->Animal(), waiting);
    // The first press decides. The second press and the close button come while the popup is
    // already closing and must have no effect, or the level would be asked for twice.
    Rescue->OnRescueButton();
    Rescue->OnRescueButton();
    Rescue->OnCloseButton();
    ASSERT_EQ(Levels->Animals.size(), 1u) << "one press only";
    EXPECT_EQ(Levels->Animals.front(), waiting);
    // The popup counts as open until its closing animation has run, so the check waits.
    StepSeconds(0.5);
    EXPECT_FALSE(Rescue->IsOpen());

    // The same popup object is used again, so opening it must also clear the closing state left by
    // the first press.
    auto idle = AddAnimal(AnimalStatus::Idle);
    Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(idle));
    Step(1);
    EXPECT_FALSE(Rescue->IsClosing()) << "a new opening takes a press again";
    // For an idle animal the button changes its status instead of asking for a level, so the
    // number of requests stays at 1.
    Rescue->OnRescueButton();
    EXPECT_EQ(idle->Status, AnimalStatus::WaitingRescue);
    EXPECT_EQ(Levels->Animals.size(), 1u);
}

TEST_F(MapPopupsTest, ClosingTheRescuePopupChangesNothing) {
    auto waiting = AddAnimal(AnimalStatus::WaitingRescue);
    Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(waiting));
    Step(1);
    // The close button also ends the popup's readiness for presses: the rescue press right after
    // it must neither start a level nor send the vehicle.
    Rescue->OnCloseButton();
    Rescue->OnRescueButton();
    EXPECT_TRUE(Levels->Animals.empty());
    EXPECT_EQ(waiting->Status, AnimalStatus::WaitingRescue);
}

TEST_F(MapPopupsTest, CollectingSendsIconsInPassesOfTenThenCompletesTheAnimalAndPays) {
    struct Case {
        const char* Name;
        std::shared_ptr<Reward> A, B, C;
        std::map<CommodityType, int> Icons;
        std::array<bool, 3> Shown;
    };
    // Each pass sends one icon per slot that has something left and takes up to ten from it; the
    // passes end once a slot is used up. With 200/25/15 the food goes 15, 5, 0, so there are two
    // passes and two icons of each kind. An empty or missing slot is used up from the start, so
    // only one pass runs and that slot sends nothing.
    const Case CASES[] = {
        {"200/25/15: two passes", Slot(CommodityType::Gold, 200), Slot(CommodityType::Water, 25),
         Slot(CommodityType::Food, 15),
         {{CommodityType::Gold, 2}, {CommodityType::Water, 2}, {CommodityType::Food, 2}}, {true, true, true}},
        {"an empty slot ends after the first pass", Slot(CommodityType::Gold, 200), Slot(CommodityType::Water, 0),
         Slot(CommodityType::Food, 15), {{CommodityType::Gold, 1}, {CommodityType::Food, 1}}, {true, false, true}},
        {"a missing slot counts as empty", Slot(CommodityType::Gold, 200), nullptr, Slot(CommodityType::Food, 15),
         {{CommodityType::Gold, 1}, {CommodityType::Food, 1}}, {true, false, true}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        // SetUp does not empty this list, so the icons of the previous case's world are dropped by
        // hand.
        Flights.clear();
        auto animal = Homecoming(c.A, c.B, c.C);
        // Read after the world is rebuilt, since each case starts with its own balance.
        const int32_t gold = Resources->PlayerGold();
        ShowRewards(animal);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(Rewards->Slots[k].Image->GetSceneObject().ActiveSelf(), c.Shown[k]) << "slot " << k;
        EXPECT_EQ(Rewards->Slots[0].Text->GetText(), "200");
        Rewards->OnCollectButton();
        Rewards->OnCollectButton();
        Rewards->OnCloseButton();
        // Long enough for the passes, the payment and the closing, and short enough that the icons
        // are still flying and can be counted.
        StepSeconds(0.5);
        EXPECT_EQ(FlightsByKind(), c.Icons);
        EXPECT_EQ(animal->Status, AnimalStatus::Completed);
        // The icons are only for show: two gold icons flew in the first case, yet the full 200 is
        // paid, and the second press adds nothing.
        EXPECT_EQ(Resources->PlayerGold(), gold + 200) << "paid once";
        EXPECT_FALSE(Rewards->IsOpen());
    }
}

TEST_F(MapPopupsTest, ClosingLeavesTheAnimalWaitingAndItsMarkerOpensThePopupAgain) {
    auto animal = Homecoming(Slot(CommodityType::Gold, 100), nullptr, nullptr);
    ShowRewards(animal);
    // Close comes first, so the collect press after it finds the popup closing and is ignored.
    Rewards->OnCloseButton();
    Rewards->OnCollectButton();
    StepSeconds(1);
    EXPECT_EQ(animal->Status, AnimalStatus::ReturningToNature);
    // Checks the list itself and not FlightsByKind, because a second has passed: this proves that
    // no icon was ever made.
    EXPECT_TRUE(Flights.empty());
    ShowRewards(animal);
    EXPECT_TRUE(Rewards->IsOpen());
    // The reopened popup takes a press again, and the animal, still ReturningToNature, can be
    // completed after all.
    Rewards->OnCollectButton();
    StepSeconds(1);
    EXPECT_EQ(animal->Status, AnimalStatus::Completed);
}

TEST_F(MapPopupsTest, ThePopupEventOfAnotherAnimalDuringTheFlightsDoesNotChangeWhoIsCompleted) {
    auto first = Homecoming(Slot(CommodityType::Gold, 100), Slot(CommodityType::Water, 100), nullptr);
    auto second = Homecoming(Slot(CommodityType::Gold, 50), nullptr, nullptr);
    ShowRewards(first);
    Rewards->OnCollectButton();
    // Arrives while the first animal's collection is under way. If the popup looked up its current
    // animal only at the end, the second one would be completed and the first left waiting.
    ShowRewards(second);
    StepSeconds(2);
    EXPECT_EQ(first->Status, AnimalStatus::Completed);
    EXPECT_EQ(second->Status, AnimalStatus::ReturningToNature);
}

TEST_F(MapPopupsTest, AFlyingIconPopsUpNearItsRewardThenSweepsToItsCounterAndGoes) {
    SceneObject* target = GetEngine().CreateObject("GoldCounter");
    target->AddComponent<engine::UiRect>()->AnchoredPosition = {400, -300};
    engine::Ref<FlyingReward> flight;
    {
        engine::ConstructionScope scope;
        SceneObject* icon = GetEngine().CreateObject("FlyingReward");
        icon->AddComponent<engine::UiRect>()->AnchoredPosition = {0, 0};
        flight = icon->AddComponent<FlyingReward>();
        // The target is set inside the scope, before the icon's first frame, in which it works out
        // its start and target positions.
        flight->GoldRewardTarget = target->GetComponent<engine::UiRect>();
    }
    auto* rect = flight->GetComponent<engine::UiRect>();
    const Vector2 spawn = rect->Position();
    Step(1);
    // The start is scattered around the spawn point, so only its distance can be checked; the
    // small margin allows for rounding.
    EXPECT_LE(Vector2::Distance(flight->StartPosition(), spawn), FlyingReward::SCATTER_RADIUS + 0.01f);
    EXPECT_EQ(flight->TargetPosition(), target->GetComponent<engine::UiRect>()->ScreenRect().Center());
    EXPECT_LT(rect->LocalScale.x, 0.1f) << "it grows from nothing";
    // The checks follow one timeline: grown and resting after 0.5 s, just setting off after 1 s,
    // nearly there at half size after 1.7 s, and gone by 1.9 s.
    StepSeconds(0.5);
    EXPECT_NEAR(rect->LocalScale.x, 1.0f, 0.1f) << "grown, waiting";
    EXPECT_EQ(rect->Position(), flight->StartPosition());
    StepSeconds(0.5);
    const float whole = Vector2::Distance(flight->StartPosition(), flight->TargetPosition());
    EXPECT_LT(Vector2::Distance(rect->Position(), flight->StartPosition()), 0.1f * whole) << "the flight starts slowly";
    StepSeconds(0.7);
    // Stops the test here if the icon has gone too early, since rect would then point into a
    // destroyed object.
    ASSERT_TRUE(flight);
    EXPECT_LT(Vector2::Distance(rect->Position(), flight->TargetPosition()), 0.2f * whole);
    EXPECT_NEAR(rect->LocalScale.x, 0.5f, 0.06f) << "shrunk to about half";
    StepSeconds(0.2);
    EXPECT_FALSE(flight) << "gone after about 1.75 s";
}

TEST_F(MapPopupsTest, TheFlightTurnsTheShortVectorToTheRightIntoTheVectorToTheTarget) {
    const Vector2 start{100, 500}, target{40, 60};
    // At 0 the point is not the start itself but 2 to the right of it, (102, 500), which gives the
    // turning vector a direction to begin from.
    EXPECT_LT(Vector2::Distance(FlyingReward::FlightPoint(start, target, 0), start + Vector2{2, 0}), 1e-4f);
    EXPECT_LT(Vector2::Distance(FlyingReward::FlightPoint(start, target, 1), target), 1e-3f);
    // The vector turns from (2, 0) to (-60, -440) while it grows. A plain blend of the two would
    // give x = 100 - 29 = 71 at the half, left of the start; turning through the angle between
    // them keeps x above 100.
    const Vector2 mid = FlyingReward::FlightPoint(start, target, 0.5f);
    EXPECT_GT(mid.x, start.x) << "it first drifts right of the straight line";
}

} // namespace
} // namespace wildmend::testing
