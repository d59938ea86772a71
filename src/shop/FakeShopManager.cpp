/*
 * Opens and closes the three dialogs of the demo shop over one shared backdrop, fills their texts,
 * and turns a buy press into an analytics event and a thank-you message. Immediate and delayed
 * requests end in Show or Hide, which animate the dialog's scale and the backdrop's colour.
 * _wantsOpen records a request at once, while the scene object stays active until its closing
 * tween ends. _pendingShow holds delayed openings, which Hide cancels. Configure has to come
 * before Start, which reads the setup; Reconfigure swaps it later.
 */
#include "shop/FakeShopManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Language.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

namespace {

constexpr std::string_view ANALYTICS_LOG = "Sending analytics event: ";

engine::Color Black(float alpha) {
    return engine::Color{0.0f, 0.0f, 0.0f, alpha};
}

// Ignores case in name only, so SUFFIX has to stay lower case: ShopItem2Purchased matches. The
// cast is needed because tolower is undefined for negative char values.
bool EndsWithPurchased(std::string_view name) {
    constexpr std::string_view SUFFIX = "purchased";
    if (name.size() < SUFFIX.size()) return false;
    auto tail = name.substr(name.size() - SUFFIX.size());
    return std::equal(tail.begin(), tail.end(), SUFFIX.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

FakeShopManager::FakeShopManager() = default;
FakeShopManager::~FakeShopManager() = default;

void FakeShopManager::Configure(Setup setup) {
    _setup = std::move(setup);
}

// The hides come after the swap, so they act on the new dialogs; they also drop pending openings.
// The texts are filled here because IAPInitialized may already have fired for the old setup.
void FakeShopManager::Reconfigure(Setup setup) {
    _setup = std::move(setup);
    if (_setup.Items.empty()) _setup.Items = FakeShopItem::LoadAll();
    for (Dialog dialog : {SHOP_PANEL, POPUP_OFFER, MESSAGE_POPUP})
        Hide(dialog, false);
    OnIAPInitialized();
}

engine::Ref<engine::SceneObject> FakeShopManager::Parent(Dialog dialog) const {
    switch (dialog) {
    case SHOP_PANEL:
        return _setup.ShopPanelParent;
    case POPUP_OFFER:
        return _setup.PopupOfferParent;
    case MESSAGE_POPUP:
        return _setup.MessagePopupParent;
    default:
        return {};
    }
}

void FakeShopManager::Start() {
    for (Dialog dialog : {SHOP_PANEL, POPUP_OFFER, MESSAGE_POPUP})
        Hide(dialog, false);
    if (_setup.Items.empty()) _setup.Items = FakeShopItem::LoadAll();
    _iapManager = std::make_unique<MyIAPManager>();
    // Subscribed before Initialize, so an event raised during that call is not missed.
    _iapInitializedSubscription = _iapManager->IAPInitialized.Add([this] { OnIAPInitialized(); });
    _iapManager->Initialize();
}

// The handler captures this, so it must not stay registered past the manager. Zero marks no
// subscription, which makes a second call do nothing.
void FakeShopManager::OnDisable() {
    if (_iapManager && _iapInitializedSubscription)
        _iapManager->IAPInitialized.Remove(_iapInitializedSubscription);
    _iapInitializedSubscription = 0;
}

void FakeShopManager::OnDestroy() {
    SceneSingleton<FakeShopManager>::OnDestroy();
}

// Goes by the scene objects, not _wantsOpen: a dialog still shrinking counts as open until its
// tween ends.
bool FakeShopManager::AnyDialogOpen() const {
    for (Dialog dialog : {SHOP_PANEL, POPUP_OFFER, MESSAGE_POPUP}) {
        auto parent = Parent(dialog);
        if (parent && parent->ActiveSelf()) return true;
    }
    return false;
}

// Reports the opening to analytics, which the overload with keepBackButtonVisible does not.
void FakeShopManager::ShowFakeShopPanel(bool show) {
    if (show) SendAnalyticsEvent("ShopOpenedByPlayer");
    ShowDialog(SHOP_PANEL, show, false);
}

void FakeShopManager::ShowFakeShopPanel(bool show, bool keepBackButtonVisible) {
    ShowDialog(SHOP_PANEL, show, keepBackButtonVisible);
}

// Showing goes through the delay and checks of ShowDelayed; hiding is immediate and cancels an
// opening still waiting. The other overload opens at once and leaves the offer interval alone.
void FakeShopManager::ShowPopupOffer(bool show) {
    if (show)
        _pendingShow[POPUP_OFFER] = StartRoutine(ShowDelayed(POPUP_OFFER, true));
    else
        ShowDialog(POPUP_OFFER, false, false);
}

void FakeShopManager::ShowPopupOffer(bool show, bool keepBackButtonVisible) {
    ShowDialog(POPUP_OFFER, show, keepBackButtonVisible);
}

void FakeShopManager::ShowMessagePopup(bool show) {
    ShowDialog(MESSAGE_POPUP, show, false);
}

void FakeShopManager::ShowMessagePopup(bool show, bool keepBackButtonVisible) {
    ShowDialog(MESSAGE_POPUP, show, keepBackButtonVisible);
}

void FakeShopManager::ShowFakeShopPanelDelayed() {
    _pendingShow[SHOP_PANEL] = StartRoutine(ShowDelayed(SHOP_PANEL, true));
}

void FakeShopManager::OnShowPopupOfferDebugButtonPressed() {
    _pendingShow[POPUP_OFFER] = StartRoutine(ShowDelayed(POPUP_OFFER, false));
}

// A dialog waiting in ShowDelayed is not yet marked in _wantsOpen, so it does not block itself.
// IsPlayerReading is optional; without it only the dialogs count.
bool FakeShopManager::PlayerIsBusy() const {
    for (Dialog other : {SHOP_PANEL, POPUP_OFFER, MESSAGE_POPUP})
        if (_wantsOpen[other]) return true;
    return IsPlayerReading && IsPlayerReading();
}

// Opens the dialog after PopupOfferShowDelay. With byItself it also waits for a free moment and
// may give up; without it, as for the debug button, the delay is the only condition. Hide stops
// the routine while it is suspended.
engine::Routine FakeShopManager::ShowDelayed(Dialog dialog, bool byItself) {
    co_await engine::WaitForSeconds{_setup.PopupOfferShowDelay};
    if (byItself) {
        // It waits for the player to finish what they read, on this screen only.
        const auto screen = CurrentSceneField();
        while (PlayerIsBusy()) {
            co_await engine::NextFrame{};
            // Checked before asking again whether the player is busy, so a change of screen ends
            // the wait even if the player is free there.
            if (CurrentSceneField() != screen) co_return;
        }
        const double now = engine::Time::UnscaledNow();
        // A negative _lastOfferShown means none was shown yet. The time is shared by every dialog
        // opened with byItself, so a delayed shop panel also holds back a later offer.
        if (_lastOfferShown >= 0 && now - _lastOfferShown < MIN_OFFER_SECONDS) {
            engine::Log::Info("FakeShopManager: an offer was shown " + std::to_string(static_cast<int>(now - _lastOfferShown)) +
                              " s ago; this one is left out");
            co_return;
        }
        _lastOfferShown = now;
    }
    ShowDialog(dialog, true, false);
}

void FakeShopManager::OnBackButtonPressed() {
    for (Dialog dialog : {SHOP_PANEL, POPUP_OFFER, MESSAGE_POPUP})
        Hide(dialog, false);
}

// Names the second loaded scene; with fewer than two, or no engine, there is no field. ShowDelayed
// compares the results to notice a change of screen.
std::optional<engine::Analytics::Fields> FakeShopManager::CurrentSceneField() {
    if (auto* engine = engine::Engine::Current()) {
        auto scenes = engine->Scenes().LoadedScenes();
        if (scenes.size() >= 2) return engine::Analytics::Fields{{"Scene", scenes[1]->Name()}};
    }
    return std::nullopt;
}

void FakeShopManager::OnBuyFakeShopItemPressed(int itemID) {
    SendAnalyticsEvent("ShopItem" + std::to_string(itemID) + "Purchased", CurrentSceneField());
    // Passing true keeps the backdrop up between the two dialogs, so it does not fade out and in
    // again.
    Hide(SHOP_PANEL, true);
    ShowThankYouMessage();
}

void FakeShopManager::OnBuyOfferPressed() {
    SendAnalyticsEvent("SpecialPopupOfferPurchased");
    Hide(POPUP_OFFER, true);
    ShowThankYouMessage();
}

void FakeShopManager::ShowThankYouMessage() {
    SetMessagePopupContent(engine::Tr("shop.thanks.title"), engine::Tr("shop.thanks.message"),
                           engine::Tr("shop.thanks.button"));
    // The texts are set first, so the window has its final size before it opens.
    Show(MESSAGE_POPUP, true);
}

void FakeShopManager::SetMessagePopupContent(std::string_view title, std::string_view message,
                                             std::string_view buttonText) {
    if (_setup.MessagePopupTitleText) _setup.MessagePopupTitleText->SetText(std::string(title));
    if (_setup.MessagePopupMessageText) _setup.MessagePopupMessageText->SetText(std::string(message));
    if (_setup.MessagePopupButtonText) _setup.MessagePopupButtonText->SetText(std::string(buttonText));
    FitMessagePopup();
}

// Resizes the window by as much as its message. With a room of 200 and a preferred height of
// 250.3, need is 251 + 8 = 259 and the window gains 59; a short message next time takes need back
// to 200 and the window loses the 59. A room of zero or less turns fitting off.
void FakeShopManager::FitMessagePopup() {
    engine::Text* text = _setup.MessagePopupMessageText.Get();
    engine::UiRect* window = _setup.MessagePopupParent ? _setup.MessagePopupParent->GetComponent<engine::UiRect>() : nullptr;
    if (!text || !window || _setup.MessagePopupMessageRoom <= 0) return;
    engine::UiRect* rect = text->GetUiRect();
    // A few units of air, so that the last line is not counted out by rounding.
    const float need = std::max(_setup.MessagePopupMessageRoom, std::ceil(text->PreferredSize().y) + 8);
    // Uses the message's old height, so it has to come before that height is overwritten.
    window->SizeDelta.y += need - rect->SizeDelta.y;
    rect->SizeDelta.y = need;
}

void FakeShopManager::SendAnalyticsEvent(std::string_view eventName,
                                         const std::optional<engine::Analytics::Fields>& customFields) {
    engine::Log::Info(std::string(ANALYTICS_LOG) + std::string(eventName));
    engine::Analytics::NewDesignEvent(eventName, customFields);
    engine::Prefs* prefs = engine::Prefs::Current();
    // The first purchase is reported a second time under its own key, with the event's name as
    // Type. The key in the prefs keeps later purchases from repeating it.
    if (EndsWithPurchased(eventName) && !prefs->HasKey(FIRST_PURCHASE_KEY)) {
        engine::Analytics::NewDesignEvent(FIRST_PURCHASE_KEY,
                                          engine::Analytics::Fields{{"Type", std::string(eventName)}});
        prefs->SetInt(FIRST_PURCHASE_KEY, 1);
        engine::Log::Info(std::string(ANALYTICS_LOG) + std::string(FIRST_PURCHASE_KEY));
    }
}

// Until Start has made the IAP manager, the currency code passed on is empty.
std::string FakeShopManager::GetPriceByCurrencyCode(const FakeShopItem& item) const {
    return PriceForCurrency(item,
                            _iapManager ? std::string_view(_iapManager->CurrencyCode()) : std::string_view());
}

// Rows take items by their position in the list, not by id.
void FakeShopManager::OnIAPInitialized() {
    for (int row = 0; row < SHOP_ROWS; ++row)
        FillItemTexts(row, _setup.ShopPanelItemTitleTexts[row], _setup.ShopPanelItemDescriptionTexts[row],
                      _setup.ShopPanelItemPriceTexts[row]);
    FillItemTexts(OFFER_ITEM, _setup.OfferPanelItemTitleText, _setup.OfferPanelItemDescriptionText,
                  _setup.OfferPanelItemPriceText);
}

void FakeShopManager::FillItemTexts(int item, const engine::Ref<engine::Text>& title,
                                    const engine::Ref<engine::Text>& description,
                                    const engine::Ref<engine::Text>& price) {
    if (item < 0 || static_cast<size_t>(item) >= _setup.Items.size()) {
        engine::Log::Warning("FakeShopManager: no shop item " + std::to_string(item) +
                             "; its texts stay as authored");
        return;
    }
    const FakeShopItem& entry = _setup.Items[item];
    if (title) title->SetText(FakeShopItem::Title(entry));
    if (description) description->SetText(FakeShopItem::Description(entry));
    if (price) price->SetText(GetPriceByCurrencyCode(entry));
}

void FakeShopManager::SetBackButtonInteractable(bool interactable) {
    if (_setup.ShopBackButton) _setup.ShopBackButton->Interactable = interactable;
}

void FakeShopManager::ShowDialog(Dialog dialog, bool show, bool keepBackButtonVisible) {
    if (show)
        Show(dialog, keepBackButtonVisible);
    else
        Hide(dialog, keepBackButtonVisible);
}

void FakeShopManager::Show(Dialog dialog, bool keepBackButtonVisible) {
    if (PlayGuiSound) PlayGuiSound(AudioIdentifier::PopupOpen);
    // Marked before any tween, so another dialog that finishes closing meanwhile leaves the
    // backdrop enabled.
    _wantsOpen[dialog] = true;
    auto parent = Parent(dialog);
    engine::UiRect* rect = parent ? parent->GetComponent<engine::UiRect>() : nullptr;
    if (parent) parent->SetActive(true);
    if (rect) {
        // A close still running on this dialog must not finish over the opening.
        engine::Tween::CancelAll(rect);
        // The opening tween is given no start value, so it grows from the scale set here.
        rect->LocalScale = engine::Vector3::zero;
    }
    engine::Image* backdrop = _setup.ShopBackButtonImage.Get();
    if (backdrop) backdrop->SetEnabled(true);
    const float duration = _setup.ShowHideTweenDuration;
    if (!keepBackButtonVisible && backdrop) {
        engine::Tween::CancelAll(backdrop);
        engine::Tween::ColorOf(backdrop, Black(_setup.ShopBackButtonImageColorAlpha), duration)
            .SetFrom(Black(0.0f))
            .SetEase(engine::Ease::OutSine);
    }
    if (!rect) {
        if (parent)
            engine::Log::Warning("FakeShopManager: dialog " + parent->Name + " has no UiRect; shown at once");
        // No tween will run to turn the button on, so it is done here, also when the dialog has no
        // parent object.
        SetBackButtonInteractable(true);
        return;
    }
    // The tweens belong to the dialog, which may outlive the shop.
    engine::Ref<FakeShopManager> self(this);
    engine::Ref<engine::UiRect> rectRef(rect);
    engine::Tween::Scale(rect, engine::Vector3::one, duration)
        .SetEase(engine::Ease::OutSine)
        .SetOnComplete([self, rectRef] {
            if (!self) return;
            // Comes before the punch, so the button already answers while that plays.
            self->SetBackButtonInteractable(true);
            if (auto* r = rectRef.Get())
                engine::Tween::Scale(r, self->_setup.PunchAmount, self->_setup.PunchDuration)
                    .SetFrom(engine::Vector3::one)
                    .SetEase(engine::Ease::Punch);
        });
}

void FakeShopManager::Hide(Dialog dialog, bool keepBackButtonVisible) {
    // Calls off a delayed opening of this dialog, which would otherwise appear after it was
    // closed.
    StopRoutine(_pendingShow[dialog]);
    _pendingShow[dialog] = {};
    if (PlayGuiSound) PlayGuiSound(AudioIdentifier::PopupClose);
    _wantsOpen[dialog] = false;
    // NOTE: hiding a dialog that is not open (every change of screen hides
    // the shop) must not take the backdrop from another dialog that is open.
    bool otherOpen = false;
    for (int other = 0; other < DIALOGS; ++other)
        if (other != dialog && _wantsOpen[other]) otherOpen = true;
    const bool keepBackdrop = keepBackButtonVisible || otherOpen;

    // Another open dialog still needs the button; with none left, it is off while this one
    // shrinks.
    if (!otherOpen) SetBackButtonInteractable(false);
    engine::Image* backdrop = _setup.ShopBackButtonImage.Get();
    const float duration = _setup.ShowHideTweenDuration;
    if (!keepBackdrop && backdrop) {
        engine::Tween::CancelAll(backdrop);
        engine::Tween::ColorOf(backdrop, Black(0.0f), duration)
            .SetFrom(Black(_setup.ShopBackButtonImageColorAlpha))
            .SetEase(engine::Ease::InSine);
    }
    auto parent = Parent(dialog);
    engine::UiRect* rect = parent ? parent->GetComponent<engine::UiRect>() : nullptr;
    engine::Ref<engine::Image> backdropRef(backdrop);
    engine::Ref<FakeShopManager> self(this);
    // Runs when the closing tween ends, or at once without a UiRect. keepBackdrop dates from the
    // start of the closing, so _wantsOpen is read again: if the offer opens while the shop panel
    // shrinks, anyOpen is true and the backdrop stays enabled.
    auto finish = [self, parent, backdropRef, keepBackdrop] {
        if (parent) parent->SetActive(false);
        // Another dialog may have opened while this one was closing.
        bool anyOpen = self && std::any_of(self->_wantsOpen.begin(), self->_wantsOpen.end(),
                                           [](bool open) { return open; });
        if (auto* image = backdropRef.Get()) image->SetEnabled(keepBackdrop || anyOpen);
    };
    if (!rect) {
        finish();
        return;
    }
    // Stops an opening or punch under way, so that it neither pulls the scale back up nor turns
    // the button on during the closing.
    engine::Tween::CancelAll(rect);
    engine::Tween::Scale(rect, engine::Vector3::zero, duration)
        .SetEase(engine::Ease::InSine)
        .SetOnComplete(finish);
}

} // namespace wildmend
