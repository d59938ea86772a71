#pragma once
// The demo shop's three dialogs and their backdrop, built into the boot
// scene's interface and wired to the shop's buttons.
#include <vector>

#include "shop/FakeShopManager.h"

namespace engine {
class SceneObject;
}

namespace wildmend {

class ShopDialogs {
public:
    // Builds under gui (a canvas): the backdrop "ShopBackdrop", the shop
    // dialog "ShopDialog" (rows "ShopRow0".."ShopRow2" with buy buttons
    // "ShopBuy0".."ShopBuy2", "ShopClose"), the offer "OfferPopup" ("OfferBuy",
    // "OfferClose") and "MessagePopup" ("MessageOk"). The dialogs start hidden
    // and show the offers' texts in dollars until the store's currency is known.
    static FakeShopManager::Setup Build(engine::SceneObject* gui, FakeShopManager& shop);
    // The same with these offers instead of the content file's.
    static FakeShopManager::Setup Build(engine::SceneObject* gui, FakeShopManager& shop,
                                        std::vector<FakeShopItem> items);
    // Builds the shop's dialogs again where they were, in the language spoken
    // now (they live for the whole run, past the screen that changed it).
    static void Rebuild(FakeShopManager& shop);
};

} // namespace wildmend
