/*
 * Builds the win, lose, coin shop and settings popups as trees of scene objects under a given
 * canvas. A shared helper makes the hidden root with its veil, popup component and window, and
 * each builder then fills the window's body with pictures, labels and buttons. Labels and images
 * that change later are handed over through the component's own fields, so the popup classes need
 * not search for them. Button taps run back into the component through checked references, except
 * for the settings popup's leave button, which calls the function passed in. Offsets have y
 * growing downwards, so what hangs from the bottom edge uses negative values.
 */
#include "scenes/Match3Popups.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "match3/CoinShopPopup.h"
#include "flow/AudioToggles.h"
#include "match3/LosePopup.h"
#include "match3/Match3Popup.h"
#include "match3/WinPopup.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

// As wide as a phone leaves: the longer languages' buttons need the room.
constexpr engine::Vector2 WIN_SIZE{960, 940};
// Tall enough for three stacked buttons: they start 490 down the body and end at 490 + 3 * 150 =
// 940 plus two gaps.
constexpr engine::Vector2 LOSE_SIZE{960, 1150};
// The body holds the balance chip and three pack rows, which end at 140 + 3 * 300 = 1040 plus two
// gaps. Another row or a taller one needs a taller window.
constexpr engine::Vector2 SHOP_SIZE{940, 1240};
constexpr engine::Vector2 SETTINGS_SIZE{940, 780};
// Height of one pack row in the coin shop; the row positions are derived from it as well.
constexpr float ROW_HEIGHT = 300;
// Three lines: messages take two, or three in larger text.
constexpr float MESSAGE_HEIGHT = 200;
// Leaves 50 free on either side in the 960 wide win and lose windows.
constexpr engine::Vector2 WIDE_BUTTON{860, 150};

// The popup's root (hidden until shown): the veil and, on it, the window.
// With a close button, it and a tap on the veil close the popup.
template <class Popup> struct Parts {
    Popup* Component = nullptr;
    UiKit::PopupFrame Frame;
};

// The window hangs under the same root as the veil and is created after it. The hide handler
// converts the component to Match3Popup, and as that code is compiled for every Popup, each one
// has to derive from it, even when it has no close button.
template <class Popup>
Parts<Popup> MakePopup(engine::SceneObject* canvas, std::string name, std::string window, std::string title,
                       engine::Vector2 size, std::string closeName = {}) {
    Parts<Popup> parts;
    engine::SceneObject* root = UiKit::CreateFill(canvas, std::move(name));
    engine::Image* veil = UiKit::CreateBackdrop(root, "Veil");
    parts.Component = root->AddComponent<Popup>();
    // Must be read before closeName is moved into CreatePopupFrame below; after the move its
    // content can't be relied on.
    const bool closable = !closeName.empty();
    parts.Frame = UiKit::CreatePopupFrame(root, std::move(window), std::move(title), size, std::move(closeName));
    parts.Component->SetWindow(parts.Frame.Window);
    if (closable) {
        engine::Ref<Match3Popup> ref(parts.Component);
        auto hide = [ref] {
            if (ref) ref->Hide();
        };
        // The veil becomes a button only for closable popups. On the others it gets no click
        // handler, so the player has to pick one of the offered buttons.
        veil->GetSceneObject().AddComponent<engine::Button>()->OnClick.AddListener(hide);
        parts.Frame.Close->OnClick.AddListener(hide);
    }
    // Hides the whole tree at once. The builders go on adding children to the hidden root, and
    // these appear with it when it is shown.
    root->SetActive(false);
    return parts;
}

// The label is centred at the top of the body, y down from its edge, and wraps inside the given
// width. Its height is fixed, so whatever comes below has to start at least MESSAGE_HEIGHT further
// down.
engine::Text* Message(engine::SceneObject* body, std::string text, float y, float width) {
    engine::Text* label = UiKit::CreateLabel(body, "Message", std::move(text), UiKit::BODY_SIZE, false,
                                             UiKit::TEXT, UiKit::TOP, {0, y}, {width, MESSAGE_HEIGHT});
    label->Wrap = true;
    return label;
}

// Calls a member function of the popup on each click. The reference is tested first, so a click
// does nothing once the popup is gone.
template <class Popup, class Action> void Bind(engine::Button* button, Popup* popup, Action action) {
    engine::Ref<Popup> ref(popup);
    button->OnClick.AddListener([ref, action] {
        if (ref) (ref.Get()->*action)();
    });
}

} // namespace

// Callers should set at least one of ToMap and ToRescueCentre, since these add the popup's only
// buttons and its back action.
Match3Popups::Win Match3Popups::BuildWinPopup(engine::SceneObject* canvas, const WinOptions& options) {
    Win win;
    auto [popup, frame] = MakePopup<WinPopup>(canvas, "WinPopup", "WinWindow", options.Title, WIN_SIZE);
    win.Popup = popup;

    // Three stars on a soft well, the middle one higher and bigger.
    engine::RoundedRect* well =
        UiKit::CreateShape(frame.Body, "StarWell", UiKit::TOP, {0, 20}, {WIN_SIZE.x - 96, 330},
                           UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
    well->RaycastTarget = false;
    for (int i = 0; i < WinPopup::MAX_STARS; ++i) {
        const bool middle = i == 1;
        const float size = middle ? 250 : 200;
        // Stars run left to right at x = -240, 0 and 240. The outer ones reach from 140 to 340 off
        // the centre and the middle one to 125, which leaves 15 between neighbours.
        win.Popup->StarImages[i] =
            UiKit::CreatePicture(&well->GetSceneObject(), "WinStar" + std::to_string(i), "IconStar",
                                 UiKit::CENTRE, {(i - 1) * 240.0f, middle ? -20.0f : 20.0f}, {size, size});
    }
    // Below the reward chip that hangs from the well, in three lines too.
    win.Message = Message(frame.Body, options.Message, 400, WIN_SIZE.x - 140);

    // Nothing to close: back goes on the way the popup offers (the map's first).
    float y = -20;
    if (options.ToRescueCentre) {
        engine::Button* centre =
            UiKit::CreateButton(frame.Body, "WinToRescueCentreButton", UiKit::ButtonStyle::Primary,
                                engine::Tr("level.win.toRescueCentre"), "IconRescueCentre", UiKit::BOTTOM, {0, y}, WIDE_BUTTON);
        Bind(centre, win.Popup, &WinPopup::OnGoToRC);
        // Back takes this button only when there is no map button; otherwise the map button below
        // registers itself, so just one of them is bound.
        if (!options.ToMap) UiKit::OnBack(frame.Window, &centre->GetSceneObject());
        // Moves up by one button and a gap, so a map button lands above this one. Without the
        // rescue centre button it takes the bottom place at -20 itself.
        y -= WIDE_BUTTON.y + UiKit::GAP;
    }
    if (options.ToMap) {
        engine::Button* map = UiKit::CreateButton(frame.Body, "WinToMapButton", UiKit::ButtonStyle::Primary,
                                                  engine::Tr("level.win.toMap"), "IconMap", UiKit::BOTTOM, {0, y}, WIDE_BUTTON);
        Bind(map, win.Popup, &WinPopup::OnGoToMap);
        UiKit::OnBack(frame.Window, &map->GetSceneObject());
    }
    // The message label is returned too, so that the caller can change its text after building.
    return win;
}

LosePopup* Match3Popups::BuildLosePopup(engine::SceneObject* canvas) {
    auto [popup, frame] = MakePopup<LosePopup>(canvas, "LosePopup", "LoseWindow", engine::Tr("level.lose.title"), LOSE_SIZE);

    UiKit::CreatePicture(frame.Body, "Timer", "IconTimer", UiKit::TOP, {0, 10}, {220, 220});
    Message(frame.Body, engine::Tr("level.lose.message"), 250, LOSE_SIZE.x - 140);

    // The offer: its price sits on a gold chip at the button's right end.
    constexpr float BUTTONS_TOP = 490;
    engine::Button* buy = UiKit::CreateButton(frame.Body, "LoseBuyMovesButton", UiKit::ButtonStyle::Positive,
                                              engine::TrFormat("level.lose.buyMoves", {LosePopup::EXTRA_MOVES}), {}, UiKit::TOP, {-90, BUTTONS_TOP}, WIDE_BUTTON);
    // Puts the button on the same centre line as the retry and leave buttons below it.
    buy->GetSceneObject().GetComponent<engine::UiRect>()->AnchoredPosition.x = 0;
    // The label is centred in what the chip leaves.
    if (auto* content = buy->GetSceneObject().Find("Content"))
        content->GetComponent<engine::UiRect>()->SetStretch({0, 0}, {1, 1}, 0, 0, 230 + UiKit::GAP, 0);
    // The chip's width of 230 is also the room kept free in the label's stretch above; change both
    // together.
    engine::RoundedRect* chip =
        UiKit::CreateShape(&buy->GetSceneObject(), "PriceChip", {1, 0.5f}, {-24, 0}, {230, 100}, UiKit::GOLD,
                           UiKit::GOLD_SHADE, 50, false);
    // Keeps the chip from taking the tap itself, as it covers part of the buy button.
    chip->RaycastTarget = false;
    UiKit::CreatePicture(&chip->GetSceneObject(), "Coin", "Gold", {0, 0.5f}, {12, 0}, {76, 76});
    // The price is turned into text once, here. If ExtraMovesPrice changes later, the label has to
    // be rewritten through PriceText.
    popup->PriceText = UiKit::CreateLabel(&chip->GetSceneObject(), "Price", std::to_string(popup->ExtraMovesPrice),
                                          UiKit::BODY_SIZE, true, UiKit::TEXT, {1, 0.5f}, {-18, 0}, {120, 90});
    Bind(buy, popup, &LosePopup::OnBuyMoves);

    engine::Button* retry =
        UiKit::CreateButton(frame.Body, "LoseRetryButton", UiKit::ButtonStyle::Primary, engine::Tr("level.lose.retry"), "IconPlay",
                            UiKit::TOP, {0, BUTTONS_TOP + WIDE_BUTTON.y + UiKit::GAP}, WIDE_BUTTON);
    Bind(retry, popup, &LosePopup::OnRetry);
    engine::Button* leave =
        UiKit::CreateButton(frame.Body, "LoseLeaveButton", UiKit::ButtonStyle::Secondary, engine::Tr("level.lose.leave"),
                            "IconMap", UiKit::TOP, {0, BUTTONS_TOP + 2 * (WIDE_BUTTON.y + UiKit::GAP)}, WIDE_BUTTON);
    Bind(leave, popup, &LosePopup::OnLeave);
    // Going back counts as leaving the level, not as retrying or buying.
    UiKit::OnBack(frame.Window, &leave->GetSceneObject());
    return popup;
}

CoinShopPopup* Match3Popups::BuildCoinShopPopup(engine::SceneObject* canvas) {
    auto [popup, frame] =
        MakePopup<CoinShopPopup>(canvas, "CoinShopPopup", "CoinShopWindow", engine::Tr("level.coinShop.title"), SHOP_SIZE, "CoinShopClose");

    // What the player has now.
    engine::RoundedRect* balance = UiKit::CreateShape(frame.Body, "Balance", UiKit::TOP, {0, 0}, {420, 110},
                                                      UiKit::GOLD, UiKit::GOLD_SHADE, 55, false);
    balance->RaycastTarget = false;
    UiKit::CreatePicture(&balance->GetSceneObject(), "Coin", "Gold", {0, 0.5f}, {16, 0}, {86, 86});
    // The amount is a placeholder until something writes the real balance through BalanceText.
    popup->BalanceText = UiKit::CreateLabel(&balance->GetSceneObject(), "Amount", "0", UiKit::HEADING_SIZE, true,
                                            UiKit::TEXT, {1, 0.5f}, {-30, 0}, {290, 100});

    const float width = SHOP_SIZE.x - 96;
    for (int i = 0; i < 3; ++i) {
        // Rows start at 140, below the 110 high balance chip, and follow each other by ROW_HEIGHT
        // plus a gap.
        const float y = 140 + i * (ROW_HEIGHT + UiKit::GAP);
        engine::RoundedRect* well =
            UiKit::CreateShape(frame.Body, "CoinPackRow" + std::to_string(i), UiKit::TOP, {0, y},
                               {width, ROW_HEIGHT}, UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
        well->RaycastTarget = false;
        engine::SceneObject* row = &well->GetSceneObject();
        const float coin = 130 + 30 * i;
        // Coins grow with the pack, 130, 160 and 190 wide. The left offsets of 60, 45 and 30 keep
        // all three centred at x = 125, and the widest ends at 220, before the text column at 240.
        UiKit::CreatePicture(row, "Icon", "Gold", {0, 0.5f}, {30 + (190 - coin) * 0.5f, 0}, {coin, coin});

        CoinShopPopup::Row texts;
        texts.Title = UiKit::CreateLabel(row, "Title", "", UiKit::BODY_SIZE, true, UiKit::TEXT, UiKit::TOP_LEFT,
                                         {240, 40}, {width - 270, 60});
        texts.Title->Alignment = engine::TextAlignment::Left;
        // Gold outlined in the text colour: the gold's shade was a little too close to the outline.
        engine::Text* amount = UiKit::CreateLabel(row, "Coins", "", UiKit::HEADING_SIZE, true, UiKit::GOLD,
                                                  UiKit::TOP_LEFT, {240, 110}, {300, 80});
        amount->Alignment = engine::TextAlignment::Left;
        amount->SetOutline(3, UiKit::TEXT);
        texts.Coins = amount;

        engine::Button* take = UiKit::CreateButton(row, "CoinPack" + std::to_string(i), UiKit::ButtonStyle::Primary,
                                                   "-", {}, {1, 1}, {-26, -26}, {300, 116}, 48);
        // The handler keeps its own copy of i, so each button passes on its own row's index, 0 to
        // 2.
        engine::Ref<CoinShopPopup> ref(popup);
        take->OnClick.AddListener([ref, i] {
            if (ref) ref->OnTakePack(i);
        });
        texts.Price = UiKit::ButtonLabel(take);
        // Added only once all three labels are set, because the list stores a copy. The order
        // matters: the position in Rows is the index that OnTakePack gets for the same row.
        popup->Rows.push_back(texts);
    }
    return popup;
}

// Uses the base popup class directly, as the switches and the leave button need nothing from it
// beyond showing and hiding.
Match3Popup* Match3Popups::BuildSettingsPopup(engine::SceneObject* canvas, std::function<void()> leave) {
    auto [popup, frame] =
        MakePopup<Match3Popup>(canvas, "SettingsPopup", "SettingsWindow", engine::Tr("level.settings.title"), SETTINGS_SIZE, "SettingsClose");

    const float width = SETTINGS_SIZE.x - 96;
    engine::Toggle* sound = UiKit::CreateSwitchRow(frame.Body, "SoundToggle", engine::Tr("level.settings.sound"), "IconSoundOn", "IconSoundOff", 30, width);
    engine::Toggle* music = UiKit::CreateSwitchRow(frame.Body, "MusicToggle", engine::Tr("level.settings.music"), "IconMusicOn", "IconMusicOff", 224, width);
    // The component sits on the window and gets its two switches right after it is added, so it
    // can't count on them while it is being constructed.
    auto* audio = frame.Window->AddComponent<AudioToggles>();
    audio->SoundToggle = sound;
    audio->MusicToggle = music;

    engine::Button* leaveButton = UiKit::CreateButton(frame.Body, "SettingsLeaveButton", UiKit::ButtonStyle::Secondary,
                                                engine::Tr("level.settings.leave"), "IconMap", UiKit::TOP, {0, 440}, {width, 140});
    // The function is called without a reference check and nothing here hides the popup first.
    // Whatever it captures has to outlive the button, and closing the popup, if wanted, is up to
    // the caller.
    leaveButton->OnClick.AddListener(std::move(leave));
    return popup;
}

} // namespace wildmend
