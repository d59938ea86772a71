// The tile-matching level's screen: the top bar (settings, level, coins), the
// goals panel with the animal, the board, the booster bar and the popups.
#include <string>

#include "animals/records/CommodityType.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "flow/PanelMatch3.h"
#include "match3/AnimalAnimationController.h"
#include "match3/BoardView.h"
#include "match3/BoosterBar.h"
#include "match3/BoosterOfferPopup.h"
#include "match3/CoinShopPopup.h"
#include "match3/LosePopup.h"
#include "match3/Match3Manager.h"
#include "match3/WinPopup.h"
#include "scenes/Match3Popups.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

constexpr float HUD_TOP = 190;
constexpr engine::Vector2 HUD_SIZE{1010, 310};
constexpr float BOARD_TOP = 540;
constexpr float BOARD_SIDE = 1000;
constexpr engine::Vector2 BAR_SIZE{1010, 250};
constexpr float BOOSTER_SIDE = 170;
// Anchors are fractions of the parent with y running down, so 0.5 is half way down its side.
constexpr engine::Vector2 RIGHT{1, 0.5f};
constexpr engine::Vector2 LEFT{0, 0.5f};

// Connects a button to a member function of the level. The listener holds a Ref and tests it on
// each press, so a press that arrives after the level is gone does nothing instead of calling
// through a dead pointer.
template <class Action> void Bind(engine::Button* button, Match3Manager* level, Action action) {
    engine::Ref<Match3Manager> ref(level);
    button->OnClick.AddListener([ref, action] {
        if (ref) (ref.Get()->*action)();
    });
}

void BuildBackground(engine::SceneObject* canvas) {
    engine::SceneObject* fill = UiKit::CreateFill(canvas, "Background", -UiKit::BLEED);
    auto* sky = fill->AddComponent<engine::Image>();
    sky->Color = UiKit::SKY;
    sky->RaycastTarget = false;
    // The hill is wider than the canvas and is anchored with its lower part below the bottom edge,
    // so only its rounded top shows.
    engine::RoundedRect* hill = UiKit::CreateShape(canvas, "Hill", UiKit::BOTTOM, {0, 900}, {2600, 1900},
                                                   UiKit::GRASS_LIGHT, UiKit::GRASS_DARK, 950, false);
    hill->RaycastTarget = false;
}

void BuildTopBar(engine::SceneObject* canvas, Match3Manager& level) {
    engine::Button* settings = UiKit::CreateIconButton(canvas, "SettingsButton", UiKit::ButtonStyle::Secondary,
                                                       "IconSettings", UiKit::TOP_LEFT, {36, 36}, 130);
    Bind(settings, &level, &Match3Manager::OnSettingsPressed);

    // As wide as the settings button and the coins leave, a little left of the
    // middle for the coins' room; three digits fit in larger text.
    engine::RoundedRect* ribbon = UiKit::CreateShape(canvas, "LevelRibbon", UiKit::TOP, {-60, 48}, {390, 106},
                                                     UiKit::PANEL, UiKit::PANEL_BORDER, 53, true);
    ribbon->RaycastTarget = false;
    level.LevelText = UiKit::CreateLabel(&ribbon->GetSceneObject(), "LevelNumber", engine::Tr("level.hud.levelCaption"), UiKit::HEADING_SIZE - 4,
                                         true, UiKit::TEXT);

    // The coin counter doubles as the way into the coin shop.
    // Four digits and a comma fit in larger text.
    engine::RoundedRect* chip = UiKit::CreateShape(canvas, "CoinsButton", UiKit::TOP_RIGHT, {-36, 48}, {360, 106},
                                                   UiKit::GOLD, UiKit::GOLD_SHADE, 53, true);
    auto* coins = chip->GetSceneObject().AddComponent<engine::Button>();
    coins->PressedColor = UiKit::GOLD_SHADE;
    Bind(coins, &level, &Match3Manager::OnCoinsPressed);
    UiKit::CreatePicture(&chip->GetSceneObject(), "Coin", "Gold", LEFT, {10, 0}, {86, 86});
    level.CoinsText = UiKit::CreateLabel(&chip->GetSceneObject(), "Amount", "0", UiKit::BODY_SIZE, true, UiKit::TEXT,
                                         LEFT, {98, 0}, {182, 90});
    engine::RoundedRect* plus = UiKit::CreateShape(&chip->GetSceneObject(), "Plus", RIGHT, {-10, 0}, {64, 64},
                                                   UiKit::POSITIVE, UiKit::POSITIVE_BORDER, 32, false);
    plus->RaycastTarget = false;
    UiKit::OutlineOnColour(
        UiKit::CreateLabel(&plus->GetSceneObject(), "Text", "+", UiKit::BODY_SIZE, true, UiKit::TEXT_ON_DARK));
}

void BuildHud(engine::SceneObject* canvas, Match3Manager& level) {
    engine::RoundedRect* panel = UiKit::CreatePanel(canvas, "GoalsPanel", UiKit::TOP, {0, HUD_TOP}, HUD_SIZE);
    panel->RaycastTarget = false;
    engine::SceneObject* hud = &panel->GetSceneObject();

    // The animal the level is played for, jumping on every goal count.
    engine::RoundedRect* halo = UiKit::CreateShape(hud, "AnimalBadge", LEFT, {24, 0}, {260, 260}, UiKit::SKY,
                                                   UiKit::SECONDARY_BORDER, 130, false);
    halo->RaycastTarget = false;
    engine::Image* animal = UiKit::CreatePicture(&halo->GetSceneObject(), "Animal", "Raccoon", UiKit::CENTRE,
                                                 {0, 0}, {230, 230});
    auto* animator = animal->GetSceneObject().AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorPresets::Jump());
    animal->GetSceneObject().AddComponent<AnimalAnimationController>();
    level.AnimalPicture = animal;

    // Up to three goals between the animal and the moves.
    for (int i = 0; i < match3::MAX_GOALS; ++i) {
        engine::RoundedRect* well = UiKit::CreateShape(hud, "Goal" + std::to_string(i), LEFT,
                                                       {300 + i * 152.0f, 0}, {140, 250}, UiKit::PANEL_INSET,
                                                       UiKit::PANEL_BORDER, 28, false);
        well->RaycastTarget = false;
        engine::SceneObject* goal = &well->GetSceneObject();
        Match3Manager::GoalView view;
        view.Root = goal;
        view.Icon = UiKit::CreatePicture(goal, "Icon", "TilePaw", UiKit::TOP, {0, 18}, {120, 120});
        engine::Text* count = UiKit::CreateLabel(goal, "Count", "0", UiKit::HEADING_SIZE, true, UiKit::TEXT,
                                                 UiKit::BOTTOM, {0, -20}, {136, 80});
        view.Count = count;
        engine::Image* done = UiKit::CreatePicture(goal, "Done", "IconCheck", UiKit::BOTTOM, {0, -14}, {90, 90});
        view.Done = &done->GetSceneObject();
        view.Done->SetActive(false);
        level.Goals[i] = view;
    }

    // As wide as the goals leave: the caption (seven letters) and two digits, in larger text too.
    engine::RoundedRect* moves = UiKit::CreateShape(hud, "MovesBadge", RIGHT, {-24, 0}, {230, 250},
                                                    UiKit::PRIMARY, UiKit::PRIMARY_BORDER, 28, false);
    moves->RaycastTarget = false;
    engine::Text* caption = UiKit::CreateLabel(&moves->GetSceneObject(), "Caption", engine::Tr("level.hud.moves"), UiKit::SMALL_SIZE,
                                               true, UiKit::TEXT_ON_DARK, UiKit::TOP, {0, 24}, {220, 50});
    UiKit::OutlineOnColour(caption);
    engine::Text* count = UiKit::CreateLabel(&moves->GetSceneObject(), "MovesLeft", "0", 88, true,
                                             UiKit::TEXT_ON_DARK, UiKit::BOTTOM, {0, -30}, {220, 120});
    UiKit::OutlineOnColour(count, 4);
    level.MovesText = count;
}

void BuildBoosterBar(engine::SceneObject* canvas, Match3Manager& level) {
    engine::RoundedRect* panel = UiKit::CreatePanel(canvas, "BoosterBar", UiKit::BOTTOM, {0, -40}, BAR_SIZE);
    panel->RaycastTarget = false;
    auto* bar = panel->GetSceneObject().AddComponent<BoosterBar>();
    level.Boosters = bar;
    for (int i = 0; i < BoosterBar::SLOTS; ++i) {
        const std::string name(ToString(BoosterStock::KINDS[i]));
        const float x = (i - 1.5f) * (BOOSTER_SIDE + 70);
        BoosterBar::Slot slot;
        // The ring of an armed booster sits behind its button.
        engine::RoundedRect* ring = UiKit::CreateShape(&panel->GetSceneObject(), "Armed" + name, UiKit::CENTRE,
                                                       {x, 0}, {BOOSTER_SIDE + 34, BOOSTER_SIDE + 34}, UiKit::GOLD,
                                                       UiKit::GOLD_SHADE, (BOOSTER_SIDE + 34) * 0.5f, false);
        ring->RaycastTarget = false;
        slot.Armed = &ring->GetSceneObject();
        engine::Button* button = UiKit::CreateIconButton(&panel->GetSceneObject(), "Booster" + name,
                                                         UiKit::ButtonStyle::Secondary, name, UiKit::CENTRE, {x, 0},
                                                         BOOSTER_SIDE);
        slot.Button = &button->GetSceneObject();
        engine::Ref<BoosterBar> barRef(bar);
        button->OnClick.AddListener([barRef, i] {
            if (barRef) barRef->OnBoosterPressed(i);
        });
        engine::RoundedRect* badge = UiKit::CreateShape(&button->GetSceneObject(), "CountBadge", UiKit::TOP_RIGHT,
                                                        {14, -14}, {72, 72}, UiKit::POSITIVE,
                                                        UiKit::POSITIVE_BORDER, 36, false);
        badge->RaycastTarget = false;
        slot.CountBadge = &badge->GetSceneObject();
        slot.Count = UiKit::CreateLabel(&badge->GetSceneObject(), "Count", "0", UiKit::SMALL_SIZE, true,
                                        UiKit::TEXT_ON_DARK);
        UiKit::OutlineOnColour(slot.Count.Get());
        engine::RoundedRect* price = UiKit::CreateShape(&button->GetSceneObject(), "PriceBadge", UiKit::BOTTOM,
                                                        {0, 30}, {170, 64}, UiKit::GOLD, UiKit::GOLD_SHADE, 32,
                                                        false);
        price->RaycastTarget = false;
        slot.PriceBadge = &price->GetSceneObject();
        UiKit::CreatePicture(&price->GetSceneObject(), "Coin", "Gold", LEFT, {6, 0}, {52, 52});
        slot.Price = UiKit::CreateLabel(&price->GetSceneObject(), "Price", "0", UiKit::SMALL_SIZE, true,
                                        UiKit::TEXT, RIGHT, {-10, 0}, {100, 60});
        bar->Slots[i] = slot;
    }
    // While a booster is armed, a line over the bar says how to set it off.
    engine::RoundedRect* hint = UiKit::CreateShape(canvas, "BoosterHint", UiKit::BOTTOM, {0, -40 - BAR_SIZE.y + 12},
                                                   {1000, 84}, UiKit::GOLD, UiKit::GOLD_SHADE, 42, true);
    hint->RaycastTarget = false;
    bar->HintText = UiKit::CreateLabel(&hint->GetSceneObject(), "Text", "", UiKit::SMALL_SIZE, true, UiKit::TEXT);
    bar->HintText->RaycastTarget = false;
    bar->Hint = &hint->GetSceneObject();
    bar->Hint->SetActive(false);
}

// Asked before a booster is bought: what it does, for how much.
void BuildBoosterOffer(engine::SceneObject* canvas, Match3Manager& level) {
    constexpr engine::Vector2 SIZE{1000, 900};
    engine::SceneObject* root = UiKit::CreateFill(canvas, "BoosterOfferPopup");
    engine::Image* veil = UiKit::CreateBackdrop(root, "Veil");
    auto* popup = root->AddComponent<BoosterOfferPopup>();
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(root, "BoosterOfferWindow", engine::Tr("level.offer.title"), SIZE, "BoosterOfferClose");
    popup->SetWindow(frame.Window);
    popup->Title = frame.Title;
    // A booster's name is a long heading: its ribbon runs as far as the close button leaves.
    if (engine::SceneObject* ribbon = frame.Window->Find("Heading"))
        ribbon->GetComponent<engine::UiRect>()->SizeDelta.x = SIZE.x - 200;
    popup->Picture = UiKit::CreatePicture(frame.Body, "Picture", "Dynamite", UiKit::TOP, {0, 10}, {220, 220});
    // Four lines high: two, or up to four in larger text.
    engine::Text* what = UiKit::CreateLabel(frame.Body, "Description", "", UiKit::BODY_SIZE, false, UiKit::TEXT,
                                            UiKit::TOP, {0, 250}, {SIZE.x - 140, 270});
    what->Wrap = true;
    popup->Description = what;
    engine::Button* buy = UiKit::CreateButton(frame.Body, "BoosterBuyButton", UiKit::ButtonStyle::Primary, engine::Tr("level.offer.buy"),
                                              "Gold", UiKit::BOTTOM, {0, -30}, {880, 150});
    popup->Price = UiKit::ButtonLabel(buy);
    engine::Ref<BoosterOfferPopup> ref(popup);
    buy->OnClick.AddListener([ref] {
        if (ref) ref->OnBuyPressed();
    });
    auto hide = [ref] {
        if (ref) ref->Hide();
    };
    frame.Close->OnClick.AddListener(hide);
    veil->GetSceneObject().AddComponent<engine::Button>()->OnClick.AddListener(hide);
    root->SetActive(false);
    level.BoosterOffer = popup;
}

void BuildTip(engine::SceneObject* canvas, Match3Manager& level) {
    // Over the middle of the board, until the first touch or a few seconds.
    // Four lines high: the tip takes two or three, or four in larger text.
    engine::RoundedRect* tip = UiKit::CreateShape(canvas, "Tip", UiKit::TOP, {0, BOARD_TOP + BOARD_SIDE * 0.5f - 160},
                                                  {1000, 320}, UiKit::PANEL, UiKit::PRIMARY, 40, true);
    tip->RaycastTarget = false;
    engine::Text* text = UiKit::CreateLabel(&tip->GetSceneObject(), "Text", "", UiKit::BODY_SIZE, true, UiKit::TEXT);
    text->Wrap = true;
    // Clear of the rounded border.
    text->GetSceneObject().GetComponent<engine::UiRect>()->SetStretch({0, 0}, {1, 1}, 36, 16, 36, 16);
    level.Tip = &tip->GetSceneObject();
    level.TipText = text;
    level.Tip->SetActive(false);
}

} // namespace

void BuildGameScene(engine::Scene& scene) {
    engine::SceneObject* canvas = UiKit::CreateCanvas(scene, "GameSceneCanvas", 0);
    // The level brings its own listener while the boot scene's is off.
    canvas->AddComponent<engine::AudioListener>();
    BuildBackground(canvas);
    auto* level = canvas->AddComponent<Match3Manager>();

    engine::SceneObject* area =
        UiKit::CreateRect(canvas, "BoardArea", UiKit::TOP, {0, BOARD_TOP}, {BOARD_SIDE, BOARD_SIDE});
    auto* board = area->AddComponent<BoardView>();
    board->Area = area;
    level->Board = board;

    // Drawn after the board, so tiles dropping in from above slide out from under the panel.
    BuildHud(canvas, *level);
    BuildTopBar(canvas, *level);
    BuildBoosterBar(canvas, *level);
    BuildTip(canvas, *level);

    Match3Popups::Win win = Match3Popups::BuildWinPopup(canvas, {.Title = engine::Tr("level.win.rescued"), .Message = "", .ToMap = true,
                                                                 .ToRescueCentre = false});
    level->Win = win.Popup;
    level->WinMessage = win.Message;
    if (engine::SceneObject* title = win.Popup->GetSceneObject().Find("WinWindow/Heading/Title"))
        level->WinTitle = title->GetComponent<engine::Text>();
    // The gold new stars pay, on a chip over the stars' well.
    if (engine::SceneObject* well = win.Popup->GetSceneObject().Find("WinWindow/Body/StarWell")) {
        engine::RoundedRect* chip = UiKit::CreateShape(well, "WinReward", UiKit::BOTTOM, {0, 40}, {300, 96}, UiKit::GOLD,
                                                       UiKit::GOLD_SHADE, 48, true);
        chip->RaycastTarget = false;
        UiKit::CreatePicture(&chip->GetSceneObject(), "Coin", "Gold", LEFT, {10, 0}, {80, 80});
        level->WinRewardText = UiKit::CreateLabel(&chip->GetSceneObject(), "WinRewardText", "+0", UiKit::BODY_SIZE,
                                                  true, UiKit::TEXT, RIGHT, {-20, 0}, {180, 84});
        level->WinReward = &chip->GetSceneObject();
        level->WinReward->SetActive(false);
    }
    level->Lose = Match3Popups::BuildLosePopup(canvas);
    // Leaving without winning changes no animal; once the level is won (its
    // popup may still be on the way), leaving counts the win as the popup would.
    engine::Ref<PanelMatch3> panel(canvas->AddComponent<PanelMatch3>());
    engine::Ref<Match3Manager> manager(level);
    auto leave = [panel, manager] {
        if (manager && manager->IsWon() && manager->Win) {
            manager->Win->OnGoToMap();
            return;
        }
        if (panel) panel->OnGoToMap();
    };
    // Back on the board leaves as the settings' "Leave level" does.
    UiKit::OnBack(canvas, leave);
    level->Settings = Match3Popups::BuildSettingsPopup(canvas, leave);
    BuildBoosterOffer(canvas, *level);
    level->CoinShop = Match3Popups::BuildCoinShopPopup(canvas);
}

} // namespace wildmend
