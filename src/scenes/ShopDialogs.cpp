/*
 * Builds the shop's backdrop and its three dialogs out of UiKit parts and gathers in a Setup the
 * labels, roots and offers that the shop needs afterwards. Control comes back through button
 * listeners, which call the FakeShopManager they were built for. Build makes the backdrop first
 * and the dialogs after it, then hides the dialogs. Rebuild reads the shop's current Setup,
 * retires those objects, runs Build again under the same parent and gives the result to the shop
 * as its last step.
 */
#include "scenes/ShopDialogs.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

// The height depends on ROW_HEIGHT: three rows take 1200 plus two gaps, and the popup frame keeps
// 83.2 plus a gap at the top and 48 at the bottom. Raise this when rows grow taller.
constexpr engine::Vector2 SHOP_SIZE{940, 1416};
constexpr engine::Vector2 OFFER_SIZE{920, 990};
constexpr engine::Vector2 MESSAGE_SIZE{840, 820};
// Room for three lines of description above the price, in larger text too.
constexpr float ROW_HEIGHT = 400;
constexpr engine::Vector2 BUY_SIZE{320, 116};
constexpr engine::Vector2 BOTTOM_RIGHT{1, 1};

// Gives null past the end of the list, which the builders turn into blank texts and a "-" price.
// The pointer leads into the vector, so it is good only while that vector isn't resized; here it
// is used during building and not kept.
const FakeShopItem* ItemAt(const std::vector<FakeShopItem>& items, size_t index) {
    return index < items.size() ? &items[index] : nullptr;
}

// Never empty: a button made without a label has no text for the shop to write the price to.
std::string PriceText(const FakeShopItem* item) {
    return item && !item->fakePriceUSD.empty() ? item->fakePriceUSD : std::string("-");
}

// Top alignment makes a short text start at the upper edge of its box, close under what stands
// above it, instead of floating in the middle.
engine::Text* WrappedText(engine::SceneObject* parent, std::string name, std::string text, float size,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box,
                          engine::TextAlignment alignment) {
    engine::Text* label = UiKit::CreateLabel(parent, std::move(name), std::move(text), size, false,
                                             UiKit::TEXT, anchor, position, box);
    label->Wrap = true;
    label->Alignment = alignment;
    label->VerticalAlignment = engine::TextVerticalAlignment::Top;
    return label;
}

struct Row {
    engine::Text* Title;
    engine::Text* Description;
    engine::Text* Price;
};

// Builds one offer's row inside the dialog's body and returns the labels that BuildShopDialog
// stores in the Setup. A null item still gives a complete row. Positions grow downwards, so row 1
// starts at 400 plus one gap.
Row BuildRow(engine::SceneObject* body, int index, const FakeShopItem* item, FakeShopManager& shop) {
    const float y = index * (ROW_HEIGHT + UiKit::GAP);
    // The popup's body is inset by 48 on both sides, so a row is 940 - 96 = 844 wide.
    const float width = SHOP_SIZE.x - 96;
    engine::RoundedRect* well =
        UiKit::CreateShape(body, "ShopRow" + std::to_string(index), UiKit::TOP, {0, y}, {width, ROW_HEIGHT},
                           UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
    engine::SceneObject* row = &well->GetSceneObject();
    well->RaycastTarget = false;

    // Bigger offers show a bigger heap of coins.
    const float coin = 150 + 30 * index;
    // The holder is as wide as the largest coin picture: index 2 gives 150 + 60 = 210. A fourth
    // row's coin, at 240, would stick out of it.
    engine::SceneObject* iconHolder =
        UiKit::CreateRect(row, "IconHolder", UiKit::TOP_LEFT, {24, 0}, {210, ROW_HEIGHT});
    engine::RoundedRect* halo =
        UiKit::CreateShape(iconHolder, "Halo", UiKit::CENTRE, {0, -20}, {200, 200},
                           engine::Color(1, 1, 1, 0.7f), engine::Color(1, 1, 1, 0), 100, false);
    halo->RaycastTarget = false;
    UiKit::CreatePicture(iconHolder, "Icon", "Gold", UiKit::CENTRE, {0, -20}, {coin, coin});

    const float textLeft = 250;
    // 844 - 250 - 28 leaves 566 for the title and description, clear of the coins on the left and
    // the border on the right.
    const float textWidth = width - textLeft - 28;
    engine::Text* title =
        UiKit::CreateLabel(row, "Title", item ? FakeShopItem::Title(*item) : std::string(), UiKit::BODY_SIZE, true,
                           UiKit::TEXT, UiKit::TOP_LEFT, {textLeft, 30}, {textWidth, 60});
    title->Alignment = engine::TextAlignment::Left;
    // The description's box ends exactly where the buy button begins: 92 + 166 = 258 from the top,
    // and 400 - 26 - 116 = 258 for the button. Change these numbers together, or long texts will
    // run under the button.
    engine::Text* description =
        WrappedText(row, "Description", item ? FakeShopItem::Description(*item) : std::string(), UiKit::SMALL_SIZE,
                    UiKit::TOP_LEFT, {textLeft, 92}, {textWidth, 166}, engine::TextAlignment::Left);

    engine::Button* buy =
        UiKit::CreateButton(row, "ShopBuy" + std::to_string(index), UiKit::ButtonStyle::Primary,
                            PriceText(item), {}, BOTTOM_RIGHT, {-26, -26}, BUY_SIZE, 48);
    // The listener captures a Ref and tests it at the click, so an empty one skips the call. The
    // index is copied, which ties each button to its own row.
    engine::Ref<FakeShopManager> shopRef(&shop);
    buy->OnClick.AddListener([shopRef, index] {
        if (shopRef) shopRef->OnBuyFakeShopItemPressed(index);
    });
    // Found by its path inside the button; it exists because PriceText gave CreateButton a label
    // that isn't empty.
    auto* price = UiKit::ButtonLabel(buy);
    return {title, description, price};
}

engine::SceneObject* BuildShopDialog(engine::SceneObject* gui, FakeShopManager& shop,
                                     const std::vector<FakeShopItem>& items, FakeShopManager::Setup& setup) {
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(gui, "ShopDialog", engine::Tr("shop.title"), SHOP_SIZE, "ShopClose");
    // Runs over SHOP_ROWS and not over the offers, so that every row's entries in the Setup get a
    // label even when the list is shorter.
    for (int i = 0; i < FakeShopManager::SHOP_ROWS; ++i) {
        Row row = BuildRow(frame.Body, i, ItemAt(items, i), shop);
        setup.ShopPanelItemTitleTexts[i] = row.Title;
        setup.ShopPanelItemDescriptionTexts[i] = row.Description;
        setup.ShopPanelItemPriceTexts[i] = row.Price;
    }
    engine::Ref<FakeShopManager> shopRef(&shop);
    frame.Close->OnClick.AddListener([shopRef] {
        if (shopRef) shopRef->OnBackButtonPressed();
    });
    return frame.Window;
}

// Takes a single offer, which may be null: the title then falls back to the translated
// "shop.offerTitle", the description is blank and the price is "-".
engine::SceneObject* BuildOfferPopup(engine::SceneObject* gui, FakeShopManager& shop,
                                     const FakeShopItem* item, FakeShopManager::Setup& setup) {
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(
        gui, "OfferPopup", item ? FakeShopItem::Title(*item) : engine::Tr("shop.offerTitle"), OFFER_SIZE, "OfferClose");
    // A wider ribbon: the offer's title is longer than a dialog's name.
    frame.Title->GetSceneObject().Parent()->GetComponent<engine::UiRect>()->SizeDelta.x =
        OFFER_SIZE.x * 0.92f;
    setup.OfferPanelItemTitleText = frame.Title;

    engine::RoundedRect* stage =
        UiKit::CreateShape(frame.Body, "Stage", UiKit::TOP, {0, 20}, {OFFER_SIZE.x - 96, 330},
                           UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
    stage->RaycastTarget = false;
    engine::SceneObject* rewards = &stage->GetSceneObject();
    // Each name serves as both object name and picture name. The centres lie at -240, 0 and 240,
    // and the first picture is larger (230 against 200) and 12 higher than the others.
    const char* pictures[] = {"Gold", "Water", "Food"};
    for (int i = 0; i < 3; ++i)
        UiKit::CreatePicture(rewards, pictures[i], pictures[i], UiKit::CENTRE,
                             {(i - 1) * 240.0f, i == 0 ? -6.0f : 6.0f},
                             {i == 0 ? 230.0f : 200.0f, i == 0 ? 230.0f : 200.0f});

    // Starts at 380, which is 30 below the stage's lower edge at 20 + 330 = 350, and ends at 644.
    // The buy button is placed from the bottom of the body, so a lower OFFER_SIZE brings the two
    // together.
    setup.OfferPanelItemDescriptionText =
        WrappedText(frame.Body, "Description", item ? FakeShopItem::Description(*item) : std::string(), UiKit::BODY_SIZE,
                    UiKit::TOP, {0, 380}, {OFFER_SIZE.x - 140, 264}, engine::TextAlignment::Center);

    engine::Button* buy = UiKit::CreateButton(frame.Body, "OfferBuy", UiKit::ButtonStyle::Primary,
                                              PriceText(item), {}, UiKit::BOTTOM, {0, -20}, {520, 150});
    setup.OfferPanelItemPriceText = UiKit::ButtonLabel(buy);
    engine::Ref<FakeShopManager> shopRef(&shop);
    buy->OnClick.AddListener([shopRef] {
        if (shopRef) shopRef->OnBuyOfferPressed();
    });
    frame.Close->OnClick.AddListener([shopRef] {
        if (shopRef) shopRef->OnBackButtonPressed();
    });
    return frame.Window;
}

// Made without a close name, so the frame has neither a close button nor back handling; the OK
// button takes over both jobs. The message starts empty.
engine::SceneObject* BuildMessagePopup(engine::SceneObject* gui, FakeShopManager& shop,
                                       FakeShopManager::Setup& setup) {
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(gui, "MessagePopup", engine::Tr("shop.thanks.title"), MESSAGE_SIZE);
    // A wider ribbon, as there is no close button beside it: the save notices' titles are long.
    frame.Title->GetSceneObject().Parent()->GetComponent<engine::UiRect>()->SizeDelta.x = MESSAGE_SIZE.x * 0.92f;
    setup.MessagePopupTitleText = frame.Title;
    // One constant sets the height of the message box and the room reported in the Setup, so the
    // two can't drift apart.
    constexpr float MESSAGE_ROOM = 420;
    setup.MessagePopupMessageText =
        WrappedText(frame.Body, "Message", "", UiKit::BODY_SIZE, UiKit::TOP, {0, 30},
                    {MESSAGE_SIZE.x - 140, MESSAGE_ROOM}, engine::TextAlignment::Center);
    setup.MessagePopupMessageRoom = MESSAGE_ROOM;
    engine::Button* ok = UiKit::CreateButton(frame.Body, "MessageOk", UiKit::ButtonStyle::Positive,
                                             engine::Tr("shop.thanks.button"),
                                             "IconCheck", UiKit::BOTTOM, {0, -20}, {480, 140});
    setup.MessagePopupButtonText = UiKit::ButtonLabel(ok);
    engine::Ref<FakeShopManager> shopRef(&shop);
    ok->OnClick.AddListener([shopRef] {
        if (shopRef) shopRef->OnBackButtonPressed();
    });
    // CreatePopupFrame adds a back handler only along with a close button, so this window needs
    // its own, aimed at OK.
    UiKit::OnBack(frame.Window, &ok->GetSceneObject());
    return frame.Window;
}

} // namespace

FakeShopManager::Setup ShopDialogs::Build(engine::SceneObject* gui, FakeShopManager& shop) {
    return Build(gui, shop, FakeShopItem::LoadAll());
}

FakeShopManager::Setup ShopDialogs::Build(engine::SceneObject* gui, FakeShopManager& shop,
                                          std::vector<FakeShopItem> items) {
    FakeShopManager::Setup setup;
    // Moved in before anything is built, because the item pointers used below must lead into the
    // list that the Setup keeps. The builders fill other fields of the same Setup and leave Items
    // alone.
    setup.Items = std::move(items);

    // Behind the dialogs; the shop fades it in and out and enables it.
    engine::Image* backdrop = UiKit::CreateBackdrop(gui, "ShopBackdrop");
    backdrop->Color = engine::Color::clear;
    backdrop->SetEnabled(false);
    auto* backButton = backdrop->GetSceneObject().AddComponent<engine::Button>();
    // Starts out not interactable, to match the clear, disabled image: the backdrop should take no
    // presses while no dialog is open.
    backButton->Interactable = false;
    engine::Ref<FakeShopManager> shopRef(&shop);
    backButton->OnClick.AddListener([shopRef] {
        if (shopRef) shopRef->OnBackButtonPressed();
    });
    setup.ShopBackButton = backButton;
    setup.ShopBackButtonImage = backdrop;

    setup.ShopPanelParent = BuildShopDialog(gui, shop, setup.Items, setup);
    setup.PopupOfferParent =
        BuildOfferPopup(gui, shop, ItemAt(setup.Items, FakeShopManager::OFFER_ITEM), setup);
    setup.MessagePopupParent = BuildMessagePopup(gui, shop, setup);
    // Each dialog is hidden in two ways, by zero scale and by being inactive. Showing one takes
    // both changes; activating it alone leaves it at size zero.
    for (auto* dialog :
         {setup.ShopPanelParent.Get(), setup.PopupOfferParent.Get(), setup.MessagePopupParent.Get()}) {
        dialog->GetComponent<engine::UiRect>()->LocalScale = engine::Vector3::zero;
        dialog->SetActive(false);
    }
    return setup;
}

// Does nothing unless the current Setup has a backdrop with a parent, since that parent is where
// the new set goes. The new dialogs come out of Build hidden, whatever was showing before.
void ShopDialogs::Rebuild(FakeShopManager& shop) {
    const FakeShopManager::Setup& old = shop.GetSetup();
    engine::SceneObject* backdrop = old.ShopBackButtonImage ? &old.ShopBackButtonImage->GetSceneObject() : nullptr;
    engine::SceneObject* gui = backdrop ? backdrop->Parent() : nullptr;
    if (!gui) return;
    // The new dialogs take the old ones' place among the interface's
    // children, so what was drawn over them (the assist's hand) still is.
    const int at = backdrop->SiblingIndex();
    std::vector<engine::SceneObject*> dialogs{backdrop};
    for (const auto& parent : {old.ShopPanelParent, old.PopupOfferParent, old.MessagePopupParent})
        if (parent) dialogs.push_back(parent.Get());
    // A copy, because the old Setup still belongs to the shop and is only read here. Passing it to
    // Build keeps the same offers instead of loading the content file again.
    std::vector<FakeShopItem> items = old.Items;
    for (engine::SceneObject* dialog : dialogs) {
        // Gone at the frame's end; hidden now, so nothing finds or draws it.
        dialog->SetActive(false);
        engine::Destroy(dialog);
    }
    FakeShopManager::Setup setup = Build(gui, shop, std::move(items));
    // Build appends the new objects as last children, so they are moved to consecutive places from
    // the backdrop's old one: with at = 2 they take 2, 3, 4 and 5. The retired objects are pushed
    // behind them until they disappear.
    int index = at;
    for (const auto& made : {engine::Ref<engine::SceneObject>(&setup.ShopBackButtonImage->GetSceneObject()),
                             setup.ShopPanelParent, setup.PopupOfferParent, setup.MessagePopupParent})
        if (made) made->SetSiblingIndex(index++);
    // Comes last, when the new set is complete and in place. Don't read old after this call, as it
    // refers to the Setup being replaced.
    shop.Reconfigure(std::move(setup));
}

} // namespace wildmend
