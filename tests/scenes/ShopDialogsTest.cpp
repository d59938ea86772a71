/*
 * Builds the shop dialogs in a bare engine, without the game fixture, and checks the price labels
 * handed back in the setup. The registered function fills the setup by reference when the scene is
 * loaded, so the labels can be looked at only after that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "foundation/Events.h"
#include "scenes/ShopDialogs.h"
#include "scenes/UiKit.h"
#include "shop/FakeShopManager.h"

namespace wildmend::testing {
namespace {

// Content may give an offer an empty price; its buy button still needs a label.
TEST(ShopDialogs, EveryPriceHasATextEvenWhenTheContentGivesNone) {
    Events::Instance().ResetForTests();
    engine::Engine engine;
    FakeShopManager::Setup setup;
    engine.Scenes().Register("Boot", [&](engine::Scene& scene) {
        engine::SceneObject* gui = UiKit::CreateCanvas(scene, "Gui", 0);
        auto* shop = scene.CreateObject("Shop")->AddComponent<FakeShopManager>();
        // Only the first of the four offers gets a price, so row 0 must show it and row 1 must
        // fall back to a dash.
        std::vector<FakeShopItem> items(4);
        items[0].fakePriceUSD = "$0.99";
        setup = ShopDialogs::Build(gui, *shop, items);
    });
    engine.Scenes().LoadSceneAdditive("Boot");
    engine.StepFrames(1);

    for (int row = 0; row < FakeShopManager::SHOP_ROWS; ++row)
        EXPECT_TRUE(setup.ShopPanelItemPriceTexts[row]) << "row " << row;
    ASSERT_TRUE(setup.OfferPanelItemPriceText);
    EXPECT_EQ(setup.ShopPanelItemPriceTexts[0]->GetText(), "$0.99");
    EXPECT_EQ(setup.ShopPanelItemPriceTexts[1]->GetText(), "-");
}

} // namespace
} // namespace wildmend::testing
