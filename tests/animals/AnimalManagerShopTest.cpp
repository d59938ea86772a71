// The animal manager and the demo shop: offers after a completion, and the
// unlock check waiting while a shop dialog is open.
#include "AnimalWorld.h"
#include "shop/ShopTestWorld.h"

namespace wildmend::testing {
namespace {

class AnimalManagerShopTest : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        Shop = BuildShop(GetEngine().CreateObject("Shop"));
    }
    ShopWidgets Shop;
};

TEST_F(AnimalManagerShopTest, CompletingARaccoonOffersThePopupAndOthersTheShop) {
    StartManager({});
    auto raccoon = Manager->CreateNewRandomAnimal();
    raccoon->Type = AnimalType::Raccoon;
    auto puppy = Manager->CreateNewRandomAnimal();
    puppy->Type = AnimalType::Puppy;
    StepSeconds(0.5);

    Manager->ChangeStatus(raccoon, AnimalStatus::Completed);
    // With the default PopupOfferShowDelay of 2 s the offer is due between this look at 1.9 s and
    // the next at 2.1 s.
    StepSeconds(1.9);
    EXPECT_FALSE(Shop.Offer->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(Shop.Offer->ActiveSelf());
    EXPECT_FALSE(Shop.ShopPanel->ActiveSelf());
    Shop.Shop->OnBackButtonPressed();
    // An offer opening by itself is left out when another did so less than MIN_OFFER_SECONDS ago.
    // Without this wait the puppy's completion would open nothing.
    StepSeconds(FakeShopManager::MIN_OFFER_SECONDS);

    Manager->ChangeStatus(puppy, AnimalStatus::Completed);
    StepSeconds(2.1);
    EXPECT_TRUE(Shop.ShopPanel->ActiveSelf());
    EXPECT_FALSE(Shop.Offer->ActiveSelf());
}

TEST_F(AnimalManagerShopTest, UnlockCheckWaitsWhileAShopDialogIsOpen) {
    StartManager(MakeProgression({{AnimalType::Puppy, 0, AnimalStatus::Idle}}));
    StepSeconds(0.5);
    Shop.Shop->ShowFakeShopPanel(true);
    engine::LogCapture log;
    Manager->StartAnimalProgression();
    // The checks fall due at 4, 5 and 6 s, so stopping at 6.6 s keeps the fourth one, at 7 s, out
    // of the log count.
    StepSeconds(6.6);
    EXPECT_TRUE(Manager->Animals().empty());
    EXPECT_EQ(log.Count("<color=yellow>Shop dialog open, waiting for 1 sec..</color>"), 3)
        << "at 4, 5 and 6 s, once a second";
    Shop.Shop->OnBackButtonPressed();
    // Hiding takes ShowHideTweenDuration, 0.25 s by default, and AnyDialogOpen() holds until then.
    // At 6.8 s the dialog still counts as open; the step to 7.3 s takes in the check at 7 s, which
    // finds it closed.
    StepSeconds(0.2);
    EXPECT_TRUE(Manager->Animals().empty()) << "still open during the close animation";
    StepSeconds(0.5);
    ASSERT_EQ(Manager->Animals().size(), 1u);
    EXPECT_EQ(Manager->Animals()[0]->Type, AnimalType::Puppy);
}

} // namespace
} // namespace wildmend::testing
