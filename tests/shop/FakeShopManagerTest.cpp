/*
 * Runs the shop's dialogs in a small engine whose time moves only when it is stepped. The fixture
 * opens prefs in a temporary folder, then loads a Boot scene whose builder fills W and routes
 * sounds into Sounds. Tests call the shop's methods, step past or into the middle of a delay or
 * animation, and then look at the widgets, the sounds, the prefs and the analytics file on disk.
 * The step lengths are therefore part of the checks: shortening one can leave a dialog half open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ShopTestWorld.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Purchasing.h"
#include "engine/services/ScopedEnv.h"
#include "engine/services/TempSaveFolder.h"
#include "engine/tween/Tween.h"

namespace wildmend::testing {
namespace {

using engine::LogCapture;

class FakeShopTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        // Set before the scene loads, since the shop takes its currency when it starts.
        Env.Set("WILDMEND_CURRENCY", "EUR");
        OpenPrefs();
        _engine = std::make_unique<engine::Engine>();
        _engine->SetClock(std::make_unique<engine::SteppedWallClock>(1798761600.0));
        // Runs on each load of Boot. A second load puts the new shop's widgets in W, so a test
        // that needs the first shop must copy W beforehand.
        _engine->Scenes().Register("Boot", [this](engine::Scene& scene) {
            W = BuildShop(scene.CreateObject("Shop"));
            W.Shop->PlayGuiSound = [this](AudioIdentifier id) { Sounds.push_back(id); };
        });
        _engine->Scenes().Register("Map", [](engine::Scene& scene) { scene.CreateObject("MapRoot"); });
        _engine->Scenes().LoadSceneAdditive("Boot");
        StepSeconds(0.5); // loaded, first frame, start-up hides done
    }
    void TearDown() override {
        // The engine goes first, while prefs and folder still exist. Left to the destructor it
        // would go last, because members are destroyed in reverse order of declaration.
        _engine.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    // Also called in the middle of a test to act out a new run on the same file. The current
    // pointer is cleared first because the assignment to _prefs destroys the object it pointed to.
    void OpenPrefs() {
        engine::Prefs::SetCurrent(nullptr);
        _prefs = engine::Prefs::Open(_dir.Path() / "prefs.db");
        engine::Prefs::SetCurrent(_prefs.get());
    }
    void StepSeconds(double seconds) { _engine->StepSeconds(seconds, FRAME); }

    // The analytics events written so far, by name.
    std::vector<nlohmann::json> Events() const {
        // Reads the whole file afresh on each call, so a list kept from earlier does not grow.
        // With no file yet the result is empty.
        std::vector<nlohmann::json> lines;
        std::ifstream in(_dir.Path() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events())
            n += e["event"] == name;
        return n;
    }

    engine::test::ScopedEnv Env;
    ShopWidgets W;
    std::vector<AudioIdentifier> Sounds;
    std::unique_ptr<engine::Engine> _engine;

private:
    engine::test::TempSaveFolder _dir;
    std::unique_ptr<engine::Prefs> _prefs;
};

TEST_F(FakeShopTest, StartsClosedWithTheOffersInTheStoreCurrency) {
    EXPECT_FALSE(W.Shop->AnyDialogOpen());
    EXPECT_FALSE(W.ShopPanel->ActiveSelf() || W.Offer->ActiveSelf() || W.Message->ActiveSelf());
    EXPECT_EQ(std::count(Sounds.begin(), Sounds.end(), AudioIdentifier::PopupClose), 3);
    EXPECT_FALSE(W.Backdrop->Enabled());
    EXPECT_FALSE(W.BackButton->Interactable);

    const auto& items = W.Shop->Items();
    ASSERT_EQ(items.size(), 4u) << "three rows and the special offer";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(W.RowTitles[i]->GetText(), items[i].title);
        EXPECT_EQ(W.RowDescriptions[i]->GetText(), items[i].description);
        EXPECT_EQ(W.RowPrices[i]->GetText(), items[i].fakePriceEUR);
    }
    EXPECT_EQ(W.OfferTitle->GetText(), items[3].title);
    EXPECT_EQ(W.OfferPrice->GetText(), items[3].fakePriceEUR);
    EXPECT_EQ(W.Shop->IapManager()->CurrencyCode(), "EUR");
}

TEST_F(FakeShopTest, PricesByCurrencyCode) {
    FakeShopItem item{7, "t", "d", "$1", "1 €", "4 zł", "7 kr."};
    // The code must match exactly: "eur" falls back to dollars just like GBP, which has no price
    // of its own, and the empty code.
    const std::pair<const char*, const char*> cases[] = {{"EUR", "1 €"},   {"GBP", "$1"}, {"PLN", "4 zł"},
                                                         {"DKK", "7 kr."}, {"USD", "$1"}, {"", "$1"},
                                                         {"eur", "$1"}};
    for (auto [code, price] : cases)
        EXPECT_EQ(FakeShopManager::PriceForCurrency(item, code), price) << code;
    EXPECT_EQ(W.Shop->GetPriceByCurrencyCode(item), "1 €");
    // Every offer has all four texts.
    for (const auto& entry : W.Shop->Items())
        EXPECT_FALSE(entry.fakePriceUSD.empty() || entry.fakePriceEUR.empty() || entry.fakePricePLN.empty() ||
                     entry.fakePriceDKK.empty());
}

TEST_F(FakeShopTest, ShowOpensWithScaleAndBackdropThenBouncesBack) {
    Sounds.clear();
    W.Shop->ShowFakeShopPanel(true, false);
    auto* rect = W.ShopPanel->GetComponent<engine::UiRect>();
    EXPECT_TRUE(W.ShopPanel->ActiveSelf());
    EXPECT_EQ(rect->LocalScale.x, 0.0f);
    EXPECT_TRUE(W.Backdrop->Enabled());
    EXPECT_EQ(Sounds, std::vector<AudioIdentifier>{AudioIdentifier::PopupOpen});
    StepSeconds(0.1);
    EXPECT_FALSE(W.BackButton->Interactable) << "not clickable while opening";
    // 0.3 seconds in all: the opening is over and the button works, but the punch is still
    // stretching the panel.
    StepSeconds(0.2);
    EXPECT_TRUE(W.BackButton->Interactable);
    EXPECT_NEAR(W.Backdrop->Color.a, 0.66f, 1e-4);
    EXPECT_NEAR(W.Backdrop->Color.r, 0.0f, 1e-6);
    EXPECT_GT(rect->LocalScale.y, 1.0f) << "the punch bounce has begun";
    EXPECT_TRUE(engine::Tween::IsTweening(rect));
    StepSeconds(0.5);
    EXPECT_NEAR(rect->LocalScale.x, 1.0f, 1e-4);
    EXPECT_NEAR(rect->LocalScale.y, 1.0f, 1e-4);
}

TEST_F(FakeShopTest, AnyDialogOpenStaysTrueUntilTheCloseAnimationEnds) {
    W.Shop->ShowMessagePopup(true);
    StepSeconds(1.0);
    W.Shop->ShowMessagePopup(false);
    EXPECT_FALSE(W.BackButton->Interactable);
    // The close takes between 0.2 and 0.3 seconds. Until it ends the dialog counts as open,
    // although the back button is already off.
    StepSeconds(0.2);
    EXPECT_TRUE(W.Shop->AnyDialogOpen());
    EXPECT_TRUE(W.Backdrop->Enabled());
    StepSeconds(0.1);
    EXPECT_FALSE(W.Shop->AnyDialogOpen());
    EXPECT_FALSE(W.Message->ActiveSelf());
    EXPECT_FALSE(W.Backdrop->Enabled());
}

TEST_F(FakeShopTest, DelayedShopOpensAfterTwoSecondsWithoutThePlayerEvent) {
    W.Shop->ShowFakeShopPanelDelayed();
    StepSeconds(1.9);
    EXPECT_FALSE(W.Shop->AnyDialogOpen());
    StepSeconds(0.2);
    EXPECT_TRUE(W.ShopPanel->ActiveSelf());
    EXPECT_EQ(EventCount("ShopOpenedByPlayer"), 0);

    W.Shop->OnBackButtonPressed();
    StepSeconds(0.5);
    W.Shop->ShowFakeShopPanel(true);
    EXPECT_EQ(EventCount("ShopOpenedByPlayer"), 1);
    EXPECT_TRUE(W.ShopPanel->ActiveSelf());

    // The offer waits the same delay, but not so soon after the shop opened by itself.
    W.Shop->OnBackButtonPressed();
    StepSeconds(0.5);
    W.Shop->ShowPopupOffer(true);
    StepSeconds(2.1);
    EXPECT_FALSE(W.Offer->ActiveSelf()) << "left out: an offer opened by itself moments ago";
    // About 3.2 seconds have passed since the shop opened by itself (0.1 + 0.5 + 0.5 + 2.1), so
    // adding the full minimum puts the next request beyond it.
    StepSeconds(FakeShopManager::MIN_OFFER_SECONDS);
    W.Shop->ShowPopupOffer(true);
    StepSeconds(2.1);
    EXPECT_TRUE(W.Offer->ActiveSelf());
}

TEST_F(FakeShopTest, AnOfferByItselfWaitsWhileThePlayerReadsAndComesAtMostOnceInAFewMinutes) {
    bool reading = true;
    W.Shop->IsPlayerReading = [&reading] { return reading; };
    W.Shop->ShowPopupOffer(true);
    StepSeconds(10);
    EXPECT_FALSE(W.Shop->AnyDialogOpen()) << "never over what the player reads";
    reading = false;
    W.Shop->ShowMessagePopup(true);
    StepSeconds(1);
    EXPECT_FALSE(W.Offer->ActiveSelf()) << "nor over another of the shop's dialogs";
    W.Shop->ShowMessagePopup(false);
    // Enough for the message to close and the held offer to open. The two-second delay does not
    // start over.
    StepSeconds(0.5);
    EXPECT_TRUE(W.Offer->ActiveSelf()) << "then it comes";

    W.Shop->OnBackButtonPressed();
    StepSeconds(0.5);
    W.Shop->ShowFakeShopPanelDelayed();
    StepSeconds(FakeShopManager::MIN_OFFER_SECONDS - 10);
    EXPECT_FALSE(W.Shop->AnyDialogOpen()) << "a second one minutes later is left out";
    // Since the offer opened, 0.5 + (minimum - 10) + 12 seconds have gone by, at least 2.5 past
    // the minimum.
    StepSeconds(12);
    W.Shop->ShowFakeShopPanelDelayed();
    StepSeconds(2.1);
    EXPECT_TRUE(W.ShopPanel->ActiveSelf()) << "after a few minutes they may come again";

    W.Shop->OnBackButtonPressed();
    StepSeconds(0.5);
    // The shop opened by itself only seconds ago, yet the player's own request is not held to the
    // minimum.
    W.Shop->OnShowPopupOfferDebugButtonPressed();
    StepSeconds(2.1);
    EXPECT_TRUE(W.Offer->ActiveSelf()) << "one the player asks for is no offer by itself";
}

TEST_F(FakeShopTest, ADelayedDialogHiddenBeforeItsDelayNeverOpens) {
    // A change of screen hides the shop panel; the offer goes with the back button.
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::function<void()> hide;
    };
    const Case cases[] = {
        {"shop panel", [&] { W.Shop->ShowFakeShopPanelDelayed(); }, [&] { W.Shop->ShowFakeShopPanel(false); }},
        {"offer", [&] { W.Shop->ShowPopupOffer(true); }, [&] { W.Shop->OnBackButtonPressed(); }},
    };
    for (const Case& c : cases) {
        c.ask();
        // Hidden halfway through the two-second delay; the two further seconds below go past the
        // moment it would have opened.
        StepSeconds(1);
        c.hide();
        StepSeconds(2);
        EXPECT_FALSE(W.Shop->AnyDialogOpen()) << c.name << " opened over the next screen";
    }
    // Asked again, it opens as before.
    W.Shop->ShowFakeShopPanelDelayed();
    // Opening here also shows that a cancelled request does not count as an offer made, or the
    // minimum between offers would leave this one out.
    StepSeconds(2.1);
    EXPECT_TRUE(W.ShopPanel->ActiveSelf());
}

TEST_F(FakeShopTest, TwoBuysSendTwoEventsButTheFirstPurchaseOnce) {
    LogCapture log;
    // False as the second argument sends no ShopOpenedByPlayer event, which the count of three
    // below relies on.
    W.Shop->ShowFakeShopPanel(true, false);
    StepSeconds(1);
    W.Shop->OnBuyFakeShopItemPressed(1);
    W.Shop->OnBuyFakeShopItemPressed(1);
    EXPECT_EQ(EventCount("ShopItem1Purchased"), 2);
    EXPECT_EQ(EventCount("FirstPurchaseDone"), 1);
    EXPECT_EQ(log.Count("Sending analytics event: ShopItem1Purchased"), 2);
    EXPECT_EQ(log.Count("Sending analytics event: FirstPurchaseDone"), 1);
    auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    // The first-purchase event directly follows the purchase that caused it, so the order is item,
    // FirstPurchaseDone, item.
    EXPECT_EQ(events[1]["event"], "FirstPurchaseDone");
    EXPECT_EQ(events[1]["fields"]["Type"], "ShopItem1Purchased");
    EXPECT_EQ(engine::Prefs::Current()->GetInt("FirstPurchaseDone"), 1);

    // Once per installation: a new run in the same save folder sends no more.
    OpenPrefs();
    // A different product, so only the flag read back from the reopened prefs can hold
    // FirstPurchaseDone at one.
    W.Shop->OnBuyOfferPressed();
    EXPECT_EQ(EventCount("SpecialPopupOfferPurchased"), 1);
    EXPECT_EQ(EventCount("FirstPurchaseDone"), 1);
}

TEST_F(FakeShopTest, OnlyPurchaseEventsTriggerTheFirstPurchase) {
    W.Shop->SendAnalyticsEvent("ClinicTimerSkippedWithCoins");
    W.Shop->SendAnalyticsEvent("ShopOpenedByPlayer");
    // "Purchase" lacks the final d and must not count, while the "PURCHASED" further down must,
    // whatever its case.
    W.Shop->SendAnalyticsEvent("Purchase");
    EXPECT_EQ(EventCount("FirstPurchaseDone"), 0);
    EXPECT_FALSE(engine::Prefs::Current()->HasKey("FirstPurchaseDone"));
    W.Shop->SendAnalyticsEvent("500CoinsPackagePURCHASED", engine::Analytics::Fields{{"Scene", "GameScene"}});
    EXPECT_EQ(EventCount("FirstPurchaseDone"), 1);
    EXPECT_EQ(Events().front()["event"], "ClinicTimerSkippedWithCoins");
    // Index 3 follows the three events sent above; FirstPurchaseDone comes after it.
    EXPECT_EQ(Events()[3]["fields"]["Scene"], "GameScene");
}

TEST_F(FakeShopTest, BuyEndsWithTheThankYouMessageOverTheBackdrop) {
    W.Shop->ShowFakeShopPanel(true);
    StepSeconds(1);
    W.Shop->OnBuyFakeShopItemPressed(0);
    StepSeconds(1);
    EXPECT_FALSE(W.ShopPanel->ActiveSelf());
    EXPECT_TRUE(W.Message->ActiveSelf());
    EXPECT_TRUE(W.Backdrop->Enabled());
    EXPECT_NEAR(W.Backdrop->Color.a, 0.66f, 1e-4) << "the backdrop stays through the change of dialog";
    EXPECT_TRUE(W.BackButton->Interactable);
    EXPECT_EQ(W.MessageTitle->GetText(), "Thank you!");
    EXPECT_EQ(W.MessageText->GetText(),
              "Thank you for the interest.\n\nThis is a demo game, your credit card has not been charged!");
    EXPECT_EQ(W.MessageButton->GetText(), "OK!");

    // Goes through the button's own OnClick, so the wiring to the shop is checked as well.
    W.BackButton->OnClick.Invoke();
    StepSeconds(0.5);
    EXPECT_FALSE(W.Shop->AnyDialogOpen());
    EXPECT_FALSE(W.Backdrop->Enabled());
}

TEST_F(FakeShopTest, BuyNamesTheScreenSceneAndOmitsItWithTheBootSceneAlone) {
    W.Shop->OnBuyFakeShopItemPressed(2);
    auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["event"], "ShopItem2Purchased");
    EXPECT_FALSE(events[0].contains("fields")) << "no screen scene, no field";

    _engine->Scenes().LoadSceneAdditive("Map");
    StepSeconds(0.1);
    W.Shop->OnBuyFakeShopItemPressed(0);
    // The last event is the item's because FirstPurchaseDone already went out with the first buy;
    // otherwise it would stand at the end.
    events = Events();
    EXPECT_EQ(events.back()["event"], "ShopItem0Purchased");
    EXPECT_EQ(events.back()["fields"]["Scene"], "Map");
}

TEST_F(FakeShopTest, HidingAClosedDialogLeavesTheOpenOnesBackdrop) {
    // With false the offer skips the two-second delay, so one second is enough to have it open.
    W.Shop->ShowPopupOffer(true, false);
    StepSeconds(1);
    // A change of screen hides the shop dialog, which is not open.
    W.Shop->ShowFakeShopPanel(false, false);
    StepSeconds(1);
    EXPECT_TRUE(W.Offer->ActiveSelf());
    EXPECT_TRUE(W.Backdrop->Enabled());
    EXPECT_NEAR(W.Backdrop->Color.a, 0.66f, 1e-4);
    EXPECT_TRUE(W.BackButton->Interactable);
}

TEST_F(FakeShopTest, WithoutAStoreTheAuthoredTextsStayAndPricesAreInDollars) {
    LogCapture log;
    engine::Purchasing::SetStoreAvailable(false);
    _engine->Scenes().LoadSceneAdditive("Boot"); // a second shop, started without a store
    // The load takes effect during the step below, so W still holds the first shop here.
    ShopWidgets first = W;
    StepSeconds(0.1);
    // Put back before the first ASSERT, which could end the test early and leave later tests
    // without a store.
    engine::Purchasing::SetStoreAvailable(true);
    ASSERT_NE(W.Shop, first.Shop);
    EXPECT_TRUE(log.Contains("<color=green> OnInitializeFailed </color>"));
    EXPECT_EQ(W.RowPrices[0]->GetText(), "authored");
    EXPECT_EQ(W.OfferTitle->GetText(), "authored");
    EXPECT_TRUE(W.Shop->IapManager()->CurrencyCode().empty());
    EXPECT_EQ(W.Shop->GetPriceByCurrencyCode(W.Shop->Items()[0]), W.Shop->Items()[0].fakePriceUSD);
}

TEST_F(FakeShopTest, StoreCurrencyFromTheLocale) {
    Env.Set("WILDMEND_CURRENCY", std::nullopt);
    Env.Set("LC_ALL", "da_DK.UTF-8");
    // The shop from SetUp already settled on EUR, so a second one is started to read the locale:
    // da_DK gives DKK.
    _engine->Scenes().LoadSceneAdditive("Boot");
    StepSeconds(0.1);
    EXPECT_EQ(W.Shop->IapManager()->CurrencyCode(), "DKK");
    EXPECT_EQ(W.RowPrices[2]->GetText(), W.Shop->Items()[2].fakePriceDKK);
}

} // namespace
} // namespace wildmend::testing
