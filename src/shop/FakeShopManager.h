#pragma once
// The demo shop: three priced offers, a special offer popup and a message
// popup. Buying charges nothing: it sends an analytics event and says so.
//
// The boot scene builder creates the dialogs and hands them over with
// Configure() before the first frame:
//
//   FakeShopManager::Setup setup;
//   setup.ShopPanelParent = shopDialog;          // each dialog's object has a UiRect
//   setup.PopupOfferParent = offerPopup;
//   setup.MessagePopupParent = messagePopup;
//   setup.ShopBackButton = backdropButton;       // full-screen, behind the dialogs
//   setup.ShopBackButtonImage = backdropImage;
//   setup.ShopPanelItemPriceTexts = {price0, price1, price2}; ... and so on
//   shop->Configure(setup);
//   shop->PlayGuiSound = [](AudioIdentifier id) { ... AudioManager ... };
//
// and wires the buttons: row i's buy button to OnBuyFakeShopItemPressed(i),
// the offer's to OnBuyOfferPressed(), the backdrop and the message's button
// to OnBackButtonPressed().
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioIdentifier.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/services/Analytics.h"
#include "foundation/SceneSingleton.h"
#include "shop/FakeShopItem.h"
#include "shop/MyIAPManager.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class FakeShopManager : public SceneSingleton<FakeShopManager> {
public:
    static constexpr std::string_view FIRST_PURCHASE_KEY = "FirstPurchaseDone";
    static constexpr int SHOP_ROWS = 3;
    // The offer popup shows this entry of the shop items.
    static constexpr int OFFER_ITEM = 3;

    // The scene's settings, with the defaults of a new shop.
    struct Setup {
        engine::Ref<engine::SceneObject> ShopPanelParent;
        engine::Ref<engine::SceneObject> PopupOfferParent;
        engine::Ref<engine::SceneObject> MessagePopupParent;
        // Seconds of game time before a delayed dialog is shown.
        float PopupOfferShowDelay = 2.0f;
        engine::Ref<engine::Button> ShopBackButton;
        engine::Ref<engine::Image> ShopBackButtonImage;
        // Backdrop opacity while a dialog is open.
        float ShopBackButtonImageColorAlpha = 0.66f;
        engine::Ref<engine::Text> MessagePopupTitleText;
        engine::Ref<engine::Text> MessagePopupMessageText;
        engine::Ref<engine::Text> MessagePopupButtonText;
        // The message's height as built; a longer message (a save notice in
        // larger text) makes its popup taller by what it needs more.
        float MessagePopupMessageRoom = 0;
        float ShowHideTweenDuration = 0.25f;
        // Scale of the bounce after opening, and its length.
        engine::Vector3 PunchAmount{1.05f, 1.1f, 1.0f};
        float PunchDuration = 0.5f;
        std::array<engine::Ref<engine::Text>, SHOP_ROWS> ShopPanelItemPriceTexts;
        std::array<engine::Ref<engine::Text>, SHOP_ROWS> ShopPanelItemTitleTexts;
        std::array<engine::Ref<engine::Text>, SHOP_ROWS> ShopPanelItemDescriptionTexts;
        engine::Ref<engine::Text> OfferPanelItemPriceText;
        engine::Ref<engine::Text> OfferPanelItemTitleText;
        engine::Ref<engine::Text> OfferPanelItemDescriptionText;
        // The offers; loaded from content when left empty.
        std::vector<FakeShopItem> Items;
    };

    FakeShopManager();
    ~FakeShopManager() override;

    void Configure(Setup setup);
    // Takes dialogs built anew (in another language) in place of the ones it
    // had: they start hidden, with the items' texts filled as before.
    void Reconfigure(Setup setup);
    const Setup& GetSetup() const { return _setup; }

    // An offer the game opens by itself (after a rescue) waits while this
    // holds: a popup or a guide's line the player is reading. The screens
    // live after the shop, so the boot scene wires it; unset, nothing waits
    // but the shop's own dialogs.
    std::function<bool()> IsPlayerReading;
    // An offer opening by itself is left out when another did less than this long ago (real seconds).
    static constexpr double MIN_OFFER_SECONDS = 240;

    // Plays an interface sound (PopupOpen, PopupClose). The sound manager lives
    // beside the shop, so the boot scene wires this; unset, the shop is silent.
    std::function<void(AudioIdentifier)> PlayGuiSound;

    // True while the shop dialog, the offer popup or the message popup is
    // active, so also during a close animation until its end.
    bool AnyDialogOpen() const;

    // show: sends "ShopOpenedByPlayer", then opens the shop dialog; otherwise hides it.
    void ShowFakeShopPanel(bool show);
    // At once and without events.
    void ShowFakeShopPanel(bool show, bool keepBackButtonVisible);
    // show: the offer popup after the delay, once the player reads nothing,
    // unless an offer opened by itself a short while ago; hide: at once.
    void ShowPopupOffer(bool show);
    void ShowPopupOffer(bool show, bool keepBackButtonVisible);
    void ShowMessagePopup(bool show);
    void ShowMessagePopup(bool show, bool keepBackButtonVisible);
    // The shop dialog after the delay, without "ShopOpenedByPlayer", as an
    // offer by itself (it waits and is left out as the offer popup is).
    void ShowFakeShopPanelDelayed();

    void OnBackButtonPressed();
    void OnShowPopupOfferDebugButtonPressed();
    void OnBuyFakeShopItemPressed(int itemID);
    void OnBuyOfferPressed();
    // Sets the message popup's words; a message longer than its room makes the popup taller.
    void SetMessagePopupContent(std::string_view title, std::string_view message,
                                std::string_view buttonText);
    // The message popup saying that nothing was charged, over the backdrop as
    // it is (after a buy it stays from the closed dialog).
    void ShowThankYouMessage();
    // The field "Scene" naming the current screen's scene, the one loaded next
    // to the boot scene; none with the boot scene alone.
    static std::optional<engine::Analytics::Fields> CurrentSceneField();

    // Logs and sends the event; the first event ever whose name ends in
    // "purchased" (any case) also sends "FirstPurchaseDone", once per installation.
    void SendAnalyticsEvent(std::string_view eventName,
                            const std::optional<engine::Analytics::Fields>& customFields = std::nullopt);

    // The item's price text for the store currency ("PLN", "DKK", "EUR"; the
    // dollar text for any other code or none).
    std::string GetPriceByCurrencyCode(const FakeShopItem& item) const;
    // The same rule for any record with the four price texts (the
    // tile-matching level's coin packs).
    template <class Priced>
    static std::string PriceForCurrency(const Priced& item, std::string_view currencyCode) {
        if (currencyCode == "PLN") return item.fakePricePLN;
        if (currencyCode == "DKK") return item.fakePriceDKK;
        if (currencyCode == "EUR") return item.fakePriceEUR;
        return item.fakePriceUSD;
    }

    const std::vector<FakeShopItem>& Items() const { return _setup.Items; }
    // Null before the first frame.
    const MyIAPManager* IapManager() const { return _iapManager.get(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FitMessagePopup();
    enum Dialog { SHOP_PANEL = 0, POPUP_OFFER = 1, MESSAGE_POPUP = 2, DIALOGS = 3 };

    engine::Ref<engine::SceneObject> Parent(Dialog dialog) const;
    void ShowDialog(Dialog dialog, bool show, bool keepBackButtonVisible);
    void Show(Dialog dialog, bool keepBackButtonVisible);
    void Hide(Dialog dialog, bool keepBackButtonVisible);
    void SetBackButtonInteractable(bool interactable);
    void OnIAPInitialized();
    void FillItemTexts(int item, const engine::Ref<engine::Text>& title,
                       const engine::Ref<engine::Text>& description, const engine::Ref<engine::Text>& price);
    engine::Routine ShowDelayed(Dialog dialog, bool byItself);
    bool PlayerIsBusy() const;

    Setup _setup;
    std::unique_ptr<MyIAPManager> _iapManager;
    int _iapInitializedSubscription = 0;
    // Whether each dialog was last asked to show (its object stays active
    // until its close animation ends).
    std::array<bool, DIALOGS> _wantsOpen{};
    // A delayed show still waiting; hiding the dialog drops it, so a dialog
    // asked for just before a change of screen never opens over the next one.
    std::array<engine::RoutineHandle, DIALOGS> _pendingShow{};
    // When the game last opened an offer by itself; -1: never in this run.
    double _lastOfferShown = -1;
};

} // namespace wildmend
