/*
 * Creates the object tree a FakeShopManager works on and returns pointers to its parts. BuildShop
 * makes the backdrop, dialogs and labels first, copies their pointers into a Setup, then adds the
 * shop to the root, configures it and connects the back button. The scene owns all these objects,
 * so the pointers hold only while it is loaded.
 */
#pragma once
// Builds the demo shop's dialogs the way the boot scene does, with texts
// authored as "authored" so that tests can see what the shop fills in.
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "shop/FakeShopManager.h"

namespace wildmend::testing {

// Copying this copies pointers, not widgets: a copy taken before another BuildShop call still
// refers to the earlier shop.
struct ShopWidgets {
    FakeShopManager* Shop = nullptr;
    engine::SceneObject* ShopPanel = nullptr;
    engine::SceneObject* Offer = nullptr;
    engine::SceneObject* Message = nullptr;
    engine::Image* Backdrop = nullptr;
    engine::Button* BackButton = nullptr;
    std::array<engine::Text*, 3> RowTitles{}, RowDescriptions{}, RowPrices{};
    engine::Text *OfferTitle = nullptr, *OfferDescription = nullptr, *OfferPrice = nullptr;
    engine::Text *MessageTitle = nullptr, *MessageText = nullptr, *MessageButton = nullptr;
};

inline engine::Text* AddLabel(engine::SceneObject* parent, const std::string& name) {
    auto* object = parent->CreateChild(name);
    object->AddComponent<engine::UiRect>();
    auto* text = object->AddComponent<engine::Text>();
    text->SetText("authored");
    return text;
}

inline engine::SceneObject* AddDialog(engine::SceneObject* parent, const std::string& name) {
    auto* dialog = parent->CreateChild(name);
    // The opening animation scales this rect, and tests read LocalScale from it.
    dialog->AddComponent<engine::UiRect>();
    return dialog;
}

// Dialogs under root; the shop manager on root, configured but not yet started.
inline ShopWidgets BuildShop(engine::SceneObject* root, FakeShopManager::Setup setup = {}) {
    // Lives until the function returns, so adding the shop and configuring it fall within the same
    // scope.
    engine::ConstructionScope scope;
    ShopWidgets w;
    root->AddComponent<engine::UiRect>();
    // One object carries both the dimming image and the button, so a press on the backdrop means
    // Back.
    auto* backdrop = root->CreateChild("ShopBackButton");
    backdrop->AddComponent<engine::UiRect>();
    w.Backdrop = backdrop->AddComponent<engine::Image>();
    w.BackButton = backdrop->AddComponent<engine::Button>();
    w.ShopPanel = AddDialog(root, "ShopPanel");
    w.Offer = AddDialog(root, "PopupOffer");
    w.Message = AddDialog(root, "MessagePopup");
    for (int i = 0; i < 3; ++i) {
        w.RowTitles[i] = AddLabel(w.ShopPanel, "Title" + std::to_string(i));
        w.RowDescriptions[i] = AddLabel(w.ShopPanel, "Description" + std::to_string(i));
        w.RowPrices[i] = AddLabel(w.ShopPanel, "Price" + std::to_string(i));
    }
    // Names such as "Title" recur under different dialogs, so reach these labels through the
    // struct and not by name.
    w.OfferTitle = AddLabel(w.Offer, "Title");
    w.OfferDescription = AddLabel(w.Offer, "Description");
    w.OfferPrice = AddLabel(w.Offer, "Price");
    w.MessageTitle = AddLabel(w.Message, "Title");
    w.MessageText = AddLabel(w.Message, "Message");
    w.MessageButton = AddLabel(w.Message, "ButtonText");

    // Replaces the widget fields in the caller's setup; whatever else the caller set passes
    // through to Configure.
    setup.ShopPanelParent = w.ShopPanel;
    setup.PopupOfferParent = w.Offer;
    setup.MessagePopupParent = w.Message;
    setup.ShopBackButton = w.BackButton;
    setup.ShopBackButtonImage = w.Backdrop;
    for (int i = 0; i < 3; ++i) {
        setup.ShopPanelItemTitleTexts[i] = w.RowTitles[i];
        setup.ShopPanelItemDescriptionTexts[i] = w.RowDescriptions[i];
        setup.ShopPanelItemPriceTexts[i] = w.RowPrices[i];
    }
    setup.OfferPanelItemTitleText = w.OfferTitle;
    setup.OfferPanelItemDescriptionText = w.OfferDescription;
    setup.OfferPanelItemPriceText = w.OfferPrice;
    setup.MessagePopupTitleText = w.MessageTitle;
    setup.MessagePopupMessageText = w.MessageText;
    setup.MessagePopupButtonText = w.MessageButton;
    w.Shop = root->AddComponent<FakeShopManager>();
    w.Shop->Configure(std::move(setup));
    // The listener holds a Ref and checks it, since the button may outlive the shop and a raw
    // pointer would then dangle.
    w.BackButton->OnClick.AddListener([shop = engine::Ref<FakeShopManager>(w.Shop)] {
        if (shop) shop->OnBackButtonPressed();
    });
    return w;
}

} // namespace wildmend::testing
