/*
 * Builds the merge store's popup in code: a holder, a content object under it with veil and
 * window, a reward row at the top and an empty column for the offers below. No offer is made here;
 * the StorePanel gets a template for the rows and the column as their parent. The parts that
 * change later are handed over as its fields, and clicks come back to it through refs tested
 * before use. The popup is left hidden, so it has to be opened through the returned panel.
 */
#include "scenes/MergeStoreParts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "merge/StoreItem.h"
#include "merge/StorePanel.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::Vector2;

constexpr Vector2 STORE_SIZE{1000, 1700};
// 1000 - 96 leaves 904 for the reward row, the list and the offers alike, so their edges line up.
constexpr float ROW_WIDTH = STORE_SIZE.x - 96;
constexpr float ROW_HEIGHT = 120;
// Room for five characters of price ("10,0k") in larger text beside the coin.
constexpr Vector2 BUY_SIZE{300, 108};
// The price starts at 12 + 64 + 4 = 80, just past the coin, and its label gets 300 - 80 - 12 =
// 208. A wider coin takes its room from the price.
constexpr float BUY_COIN = 64, BUY_COIN_LEFT = 12, BUY_PRICE_LEFT = BUY_COIN_LEFT + BUY_COIN + 4, BUY_PRICE_RIGHT = 12;

// Describes a row rather than making one: the lambda builds the parts on the object it is given
// and stores them in the StoreItem's fields. It captures nothing, so what sets one offer apart has
// to be filled in afterwards through those fields.
engine::Template Offer() {
    return engine::Template("StoreItem", [](engine::SceneObject& root) {
        root.AddComponent<engine::UiRect>()->SetRect(UiKit::TOP_LEFT, UiKit::TOP_LEFT, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
        engine::RoundedRect* well = UiKit::CreateShape(&root, "Well", UiKit::CENTRE, {0, 0}, {ROW_WIDTH, ROW_HEIGHT},
                                                       UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
        well->RaycastTarget = false;
        auto* item = root.AddComponent<StoreItem>();
        item->unKnownIcon = engine::Sprite::Load("BoxRandom");
        item->icon = UiKit::CreatePicture(&root, "Icon", "Bandage", {0, 0.5f}, {16, 0}, {96, 96});
        // Up to the buy button: "Heart monitor" in larger text.
        item->txtName = UiKit::CreateLabel(&root, "Title", "", UiKit::BODY_SIZE, true, UiKit::TEXT, {0, 0.5f},
                                           {122, 0}, {ROW_WIDTH - 122 - BUY_SIZE.x - 20, 90});
        // The box is 904 - 122 - 300 - 20 = 462 wide; a short name has to start beside the icon,
        // not float in the middle.
        item->txtName->Alignment = engine::TextAlignment::Left;

        engine::Button* buy = UiKit::CreateButton(&root, "Buy", UiKit::ButtonStyle::Primary, "", {}, {1, 0.5f},
                                                  {-8, 0}, BUY_SIZE);
        UiKit::CreatePicture(&buy->GetSceneObject(), "Coin", "MergeCoin", {0, 0.5f}, {BUY_COIN_LEFT, 0},
                             {BUY_COIN, BUY_COIN});
        item->price = UiKit::CreateLabel(&buy->GetSceneObject(), "Price", "0", UiKit::BODY_SIZE, true,
                                         UiKit::TEXT_ON_DARK, {1, 0.5f}, {-BUY_PRICE_RIGHT, 0},
                                         {BUY_SIZE.x - BUY_PRICE_LEFT - BUY_PRICE_RIGHT, 90});
        item->price->SetOutline(4, UiKit::TEXT);
        item->buyButton = buy;
        engine::Ref<StoreItem> ref(item);
        buy->OnClick.AddListener([ref] {
            if (ref) ref->OnBuyClick();
        });

        engine::RoundedRect* lock = UiKit::CreateShape(&root, "LockBg", UiKit::CENTRE, {0, 0}, {ROW_WIDTH, ROW_HEIGHT},
                                                       {0, 0, 0, 0.12f}, {0, 0, 0, 0}, 28, false);
        // The shade spans the whole row and is made after the buy button, so it must let touches
        // through for the button to get them.
        lock->RaycastTarget = false;
        item->lockBg = &lock->GetSceneObject();
        item->cannotBuy =
            &UiKit::CreatePicture(&root, "Lock", "IconLock", {1, 0.5f}, {-90, 0}, {90, 90})->GetSceneObject();
        engine::RoundedRect* alert = UiKit::CreateShape(&root, "Alert", UiKit::TOP_LEFT, {6, 6}, {36, 36},
                                                        UiKit::WARNING, UiKit::PANEL, 18, false);
        alert->RaycastTarget = false;
        // The alert starts hidden, while the lock's shade and icon are left active until something
        // switches them off.
        alert->GetSceneObject().SetActive(false);
        item->alert = &alert->GetSceneObject();
    });
}

} // namespace

StorePanel* MergeStoreParts::BuildStore(engine::SceneObject* canvas) {
    engine::SceneObject* holder = UiKit::CreateFill(canvas, "MergeStore");
    engine::SceneObject* content = UiKit::CreateFill(holder, "MergeStorePopup");
    auto* veil = UiKit::CreateBackdrop(content, "Veil")->GetSceneObject().AddComponent<engine::Button>();
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(
        content, "StoreWindow", engine::Tr("treatment.store.title"), STORE_SIZE, "StoreClose");

    // Three lines of caption high, for larger text.
    constexpr float REWARD_ROW_HEIGHT = 190;
    engine::RoundedRect* rewardRow = UiKit::CreateShape(frame.Body, "RewardRow", UiKit::TOP, {0, 10},
                                                        {ROW_WIDTH, REWARD_ROW_HEIGHT}, UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28,
                                                        false);
    rewardRow->RaycastTarget = false;
    engine::SceneObject* row = &rewardRow->GetSceneObject();
    UiKit::CreatePicture(row, "RewardIcon", "BoxRandom", {0, 0.5f}, {16, 0}, {110, 110});
    engine::Text* caption =
        UiKit::CreateLabel(row, "RewardCaption", engine::Tr("treatment.store.freeBrick"), UiKit::SMALL_SIZE,
                           true, UiKit::TEXT, {0, 0.5f}, {140, 0}, {364, REWARD_ROW_HEIGHT - 20});
    caption->Wrap = true;
    caption->Alignment = engine::TextAlignment::Left;
    engine::Button* reward =
        UiKit::CreateButton(row, "StoreRewardButton", UiKit::ButtonStyle::Positive,
                            engine::Tr("treatment.store.take"), {}, {1, 0.5f}, {-12, 0}, {340, 124}, 48);
    // The pill has the same right-hand place and width of 340 as the reward button, so showing
    // both at once puts one over the other. The StorePanel is given both, to switch between them.
    engine::RoundedRect* timerPill =
        UiKit::CreateShape(row, "StoreRewardTimer", {1, 0.5f}, {-12, 0}, {340, 110}, UiKit::PANEL,
                           UiKit::PANEL_BORDER, 55, false);
    timerPill->RaycastTarget = false;
    UiKit::CreatePicture(&timerPill->GetSceneObject(), "TimerIcon", "IconTimer", {0, 0.5f}, {10, 0}, {80, 80});
    engine::Text* timer = UiKit::CreateLabel(&timerPill->GetSceneObject(), "RewardTimerText", "02:00:00",
                                             UiKit::BODY_SIZE, true, UiKit::TEXT, {1, 0.5f}, {-16, 0}, {200, 90});

    // Ten offers fill the list: 10 x 120 + 9 x 12 = 1308 of its 1320. An eleventh would need 1440.
    engine::SceneObject* list =
        UiKit::CreateRect(frame.Body, "StoreItems", UiKit::TOP, {0, REWARD_ROW_HEIGHT + 34}, {ROW_WIDTH, 1320});
    auto* column = list->AddComponent<engine::ColumnLayout>();
    column->Spacing = 12;

    auto* store = holder->AddComponent<StorePanel>();
    // What gets hidden is the content, a child of the holder, so the StorePanel's own object stays
    // active while the popup is closed.
    store->panel = content;
    store->storeItemPreviewTemplate = Offer();
    store->previewParent = list;
    store->rewardButton = reward;
    store->rewardTimer = timer;
    store->rewardTimerPanel = &timerPill->GetSceneObject();
    engine::Ref<StorePanel> ref(store);
    // A tap on the veil beside the window closes the store just as the close button does.
    for (engine::Button* close : {frame.Close, veil})
        close->OnClick.AddListener([ref] {
            if (ref) ref->ShowStore(false);
        });
    content->SetActive(false);
    return store;
}

} // namespace wildmend
