/*
 * Builds the treatment's part of the merge screen in code: the panel with the animal, goals and
 * merges left, and the popups around it. BuildPanel creates the PanelMergeGame first and then the
 * goals, win and lose popups, because each of these stores itself in a field of that panel.
 * BuildSettings stands apart and carries the exit popup as a template, to be made when asked for.
 * Popups are left hidden, and what they do when opened lies in their own components; here their
 * parts are only placed, handed over and bound to buttons. Button callbacks hold refs and test
 * them, so a click with its target gone does nothing.
 */
#include "scenes/MergeTreatmentParts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "match3/WinPopup.h"
#include "merge/GameController.h"
#include "merge/MergeGameGoalItem.h"
#include "merge/PanelMergeGame.h"
#include "merge/PopupMergeGameLose.h"
#include "merge/PopupMergeGameWin.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "merge/PopupMergeSettings.h"
#include "merge/ScoreFX.h"
#include "scenes/Match3Popups.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::Vector2;

// Across the panel, 250 + 420 for the goal strip and 310 + 14 for the merges block make 994 of the
// 1000, so widening either one makes them overlap.
constexpr Vector2 PANEL_SIZE{1000, 250};
constexpr float PANEL_GOAL_SIDE = 150;
// The goal strip and the merges count beside it, across the panel right of the animal.
constexpr float GOAL_STRIP_WIDTH = 420, MERGES_WIDTH = 310;
constexpr float POPUP_GOAL_SIDE = 190;
constexpr Vector2 GOALS_POPUP_SIZE{880, 900};
constexpr Vector2 LOSE_POPUP_SIZE{920, 940};
constexpr Vector2 SETTINGS_SIZE{880, 760};
constexpr Vector2 EXIT_SIZE{860, 840};
constexpr Vector2 WIDE_BUTTON{740, 140};
// A button label of two words that must fit beside its icon in larger text.
constexpr float LONG_LABEL_SIZE = 48;

// Calls a member function without arguments on the target at each click. The listener keeps a ref
// instead of the raw pointer and tests it first, so the button may outlive its target.
template <class Target, class Action> void Bind(engine::Button* button, Target* target, Action action) {
    engine::Ref<Target> ref(target);
    button->OnClick.AddListener([ref, action] {
        if (ref) (ref.Get()->*action)();
    });
}

// Three lines high: messages take two, or three in larger text.
engine::Text* Message(engine::SceneObject* body, std::string text, float y, float width, float height = 200) {
    // The label hangs from the top of the body, y units down. What follows below must start after
    // y + height, as the box does not grow with its text.
    engine::Text* label = UiKit::CreateLabel(body, "Message", std::move(text), UiKit::BODY_SIZE, false, UiKit::TEXT,
                                             UiKit::TOP, {0, y}, {width, height});
    label->Wrap = true;
    return label;
}

// A title longer than the ribbon holds (in a longer language) widens it, up to
// the window's edges, or short of its close button; the ribbon never narrows.
void FitTitle(const UiKit::PopupFrame& frame, float windowWidth) {
    // The title sits directly on its ribbon, so the parent is the ribbon and must carry a UiRect;
    // the result is used without a check.
    auto* ribbon = frame.Title->GetSceneObject().Parent()->GetComponent<engine::UiRect>();
    // Measured from the title's present text, so the fit has to be done again if the title changes
    // afterwards.
    const float need = frame.Title->PreferredSize().x + 2 * UiKit::GAP;
    // With a close button 200 is kept free: in the settings window of 880 the ribbon stops at 680.
    // The cap is applied last, so it wins over the width the title asks for.
    const float widest = windowWidth - (frame.Close ? 200 : 2 * UiKit::GAP);
    ribbon->SizeDelta.x = std::min(std::max(ribbon->SizeDelta.x, need), widest);
}

// A popup root that fills the screen with a veil and fades as one.
template <class Popup>
Popup* MakeFadingRoot(engine::SceneObject* canvas, std::string name, bool blocks, bool veil = true) {
    // The popup type must have a _canvasPopup field for the group. Callers add their window to the
    // root afterwards, while it is already inactive, so nothing shows during building.
    engine::SceneObject* root = UiKit::CreateFill(canvas, std::move(name));
    auto* group = root->AddComponent<engine::UiGroup>();
    group->BlocksRaycasts = blocks;
    // The name matters: the goals popup looks its veil up as "Veil" to make it a button.
    if (veil) UiKit::CreateBackdrop(root, "Veil");
    auto* popup = root->AddComponent<Popup>();
    popup->_canvasPopup = group;
    root->SetActive(false);
    return popup;
}

// Returns an empty row; its owner fills it from a goal template. Centring keeps one goal or
// several in the middle of the given width, with a GAP between neighbours.
engine::SceneObject* GoalRow(engine::SceneObject* parent, std::string name, Vector2 anchor, Vector2 position,
                             Vector2 size) {
    engine::SceneObject* row = UiKit::CreateRect(parent, std::move(name), anchor, position, size);
    auto* layout = row->AddComponent<engine::RowLayout>();
    layout->Spacing = UiKit::GAP;
    layout->MainAlignment = engine::LayoutAlignment::Center;
    return row;
}

// Makes the popup that lists the goals before play. The veil, the window, the start button and the
// back action share one hide callback, so the ways out cannot drift apart.
void BuildGoalsPopup(engine::SceneObject* canvas, PanelMergeGame* panel) {
    // It stays until tapped, anywhere: the player starts when ready.
    auto* popup = MakeFadingRoot<PopupMergeGoalsRequired>(canvas, "MergeGoalsPopup", true);
    engine::Ref<PopupMergeGoalsRequired> ref(popup);
    auto hide = [ref] {
        if (ref) ref->OnHidePopup();
    };
    // With no veil found, the other three ways to close the popup still work.
    if (engine::SceneObject* veil = popup->GetSceneObject().Find("Veil"))
        veil->AddComponent<engine::Button>()->OnClick.AddListener(hide);
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(&popup->GetSceneObject(), "GoalsWindow",
                                                      engine::Tr("treatment.goals.title"), GOALS_POPUP_SIZE);
    FitTitle(frame, GOALS_POPUP_SIZE.x);
    // The window lies over the veil and needs a button of its own, or a tap on it would not count
    // as a tap anywhere.
    frame.Window->AddComponent<engine::Button>()->OnClick.AddListener(hide);
    popup->_txtMessage =
        Message(frame.Body, engine::Tr("treatment.goals.message"), 10, GOALS_POPUP_SIZE.x - 120);
    // The message ends at 10 + 200 = 210, and the row starts 20 below it. The row is 60 higher
    // than a goal's side, which leaves room for the badges that stick out.
    popup->_containerGoalItems = GoalRow(frame.Body, "GoalsPopupItems", UiKit::TOP, {0, 230},
                                         {GOALS_POPUP_SIZE.x - 96, POPUP_GOAL_SIDE + 60});
    popup->_pfbGoalItem = MergeTreatmentParts::GoalItem(POPUP_GOAL_SIDE);
    UiKit::CreateButton(frame.Body, "GoalsPopupStart", UiKit::ButtonStyle::Primary,
                        engine::Tr("treatment.goals.start"), "IconPlay", UiKit::BOTTOM, {0, -40}, {520, 140})
        ->OnClick.AddListener(hide);
    UiKit::OnBack(frame.Window, hide);
    panel->_popupMergeGoalsRequired = popup;
}

// Wraps the matching level's win popup in a root of this screen's own. The outer popup fades the
// group and writes the message; the embedded one brings window, stars and button.
void BuildWinPopup(engine::SceneObject* canvas, PanelMergeGame* panel) {
    // The embedded popup brings its own veil.
    auto* popup = MakeFadingRoot<PopupMergeGameWin>(canvas, "MergeWinPopup", true, false);
    // Only the way back to the rescue centre: the map's action would take the
    // tile-matching level's animal, which is none or another one here.
    Match3Popups::WinOptions options;
    options.Title = engine::Tr("treatment.won.title");
    options.Message = engine::Tr("treatment.won.message");
    options.ToMap = false;
    options.ToRescueCentre = true;
    // Built under the outer popup's object, so hiding or fading that root takes the embedded
    // window with it.
    Match3Popups::Win win = Match3Popups::BuildWinPopup(&popup->GetSceneObject(), options);
    popup->_txtMessage = win.Message;
    engine::Ref<WinPopup> embedded(win.Popup);
    // The outer popup knows nothing of WinPopup and calls this function instead. The stars are set
    // before Show, so the window opens with the full count, as a treatment has no lower rating
    // here.
    popup->ShowEmbeddedWin = [embedded] {
        if (!embedded) return;
        embedded->SetStars(WinPopup::MAX_STARS);
        embedded->Show();
    };
    panel->_popupWin = popup;
}

// Retry goes to the popup itself, while leaving goes to the panel, so the panel must exist before
// this runs.
void BuildLosePopup(engine::SceneObject* canvas, PanelMergeGame* panel) {
    auto* popup = MakeFadingRoot<PopupMergeGameLose>(canvas, "MergeLosePopup", true);
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(&popup->GetSceneObject(), "MergeLoseWindow",
                                                      engine::Tr("treatment.lost.title"), LOSE_POPUP_SIZE);
    FitTitle(frame, LOSE_POPUP_SIZE.x);
    UiKit::CreatePicture(frame.Body, "LoseIcon", "Bandage", UiKit::TOP, {0, 10}, {200, 200});
    popup->_txtMessage =
        Message(frame.Body, engine::Tr("treatment.lost.message"), 240, LOSE_POPUP_SIZE.x - 140);
    // Offsets count up from the bottom edge: leave sits at -40 with a height of 140, so retry goes
    // to -180 less one GAP, just above it. Changing WIDE_BUTTON moves both together.
    engine::Button* retry = UiKit::CreateButton(
        frame.Body, "MergeLoseRetryButton", UiKit::ButtonStyle::Primary, engine::Tr("treatment.lost.retry"),
        "IconRestart", UiKit::BOTTOM, {0, -40 - WIDE_BUTTON.y - UiKit::GAP}, WIDE_BUTTON);
    Bind(retry, popup, &PopupMergeGameLose::Repeat);
    engine::Button* leave = UiKit::CreateButton(
        frame.Body, "MergeLoseLeaveButton", UiKit::ButtonStyle::Secondary,
        engine::Tr("treatment.lost.toCentre"), "IconRescueCentre", UiKit::BOTTOM, {0, -40}, WIDE_BUTTON);
    Bind(leave, panel, &PanelMergeGame::OnGoToRescueCentre);
    // Back is tied to the leave button's object here, not to a callback, so it follows whatever
    // that button is bound to.
    UiKit::OnBack(frame.Window, &leave->GetSceneObject());
    panel->_popupLose = popup;
}

// A template, so the question is built anew for each use, and staying destroys that copy instead
// of hiding it. It holds no pointer to the settings or the panel, which is why leaving goes
// through the GuiManager.
engine::Template ExitPopup() {
    return engine::Template("ExitGamePopup", [](engine::SceneObject& object) {
        engine::SceneObject* root = &object;
        root->AddComponent<engine::UiRect>()->SetFill();
        UiKit::CreateBackdrop(root, "Veil");
        UiKit::PopupFrame frame =
            UiKit::CreatePopupFrame(root, "ExitWindow", engine::Tr("treatment.leave.title"), EXIT_SIZE);
        FitTitle(frame, EXIT_SIZE.x);
        Message(frame.Body, engine::Tr("treatment.leave.message"), 10, EXIT_SIZE.x - 120, 280);
        UiKit::CreateButton(frame.Body, "ExitLeaveButton", UiKit::ButtonStyle::Primary,
                            engine::Tr("treatment.leave.leave"), "IconRescueCentre", UiKit::BOTTOM,
                            {0, -40 - WIDE_BUTTON.y - UiKit::GAP}, WIDE_BUTTON)
            ->OnClick.AddListener([] {
                if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
            });
        // The button belongs to the very object it destroys. The ref turns empty once that object
        // is gone, so a second click finds nothing to destroy.
        engine::Ref<engine::SceneObject> self(root);
        engine::Button* stay = UiKit::CreateButton(
            frame.Body, "ExitStayButton", UiKit::ButtonStyle::Secondary, engine::Tr("treatment.leave.stay"),
            "IconClose", UiKit::BOTTOM, {0, -40}, WIDE_BUTTON);
        stay->OnClick.AddListener([self] {
            if (self) engine::Destroy(self.Get());
        });
        // A question: back is the answer that changes nothing.
        UiKit::OnBack(frame.Window, &stay->GetSceneObject());
    });
}

} // namespace

// The parts are sized as shares of the side, so one recipe serves the panel at 150 and the goals
// popup at 190. The side is captured by value because the lambda may run long after this call has
// returned.
engine::Template MergeTreatmentParts::GoalItem(float side) {
    return engine::Template("GoalItem", [side](engine::SceneObject& object) {
        engine::SceneObject* root = &object;
        root->AddComponent<engine::UiRect>()->SetRect(UiKit::TOP_LEFT, UiKit::TOP_LEFT, {0, 0}, {side, side});
        engine::RoundedRect* well = UiKit::CreateShape(root, "Well", UiKit::CENTRE, {0, 0}, {side, side},
                                                       UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
        well->RaycastTarget = false;
        auto* item = root->AddComponent<MergeGameGoalItem>();
        item->_imgGoalIcon = UiKit::CreatePicture(root, "Icon", "Bandage", UiKit::CENTRE, {0, 0}, {side * 0.78f, side * 0.78f});
        // For a side of 150 the badge is 69 wide with its centre 54 right of and below the middle.
        // It reaches 54 + 34.5 = 88.5, which is 13.5 past the well's edge at 75.
        const float badge = side * 0.46f;
        engine::RoundedRect* count = UiKit::CreateShape(root, "CountBadge", UiKit::CENTRE,
                                                        {side * 0.36f, side * 0.36f}, {badge, badge}, UiKit::PRIMARY,
                                                        UiKit::PRIMARY_BORDER, badge * 0.5f, false);
        count->RaycastTarget = false;
        item->_txtNumItems =
            UiKit::CreateLabel(&count->GetSceneObject(), "Count", "0", UiKit::BODY_SIZE, true, UiKit::TEXT_ON_DARK);
        item->_txtNumItems->SetOutline(4, UiKit::TEXT);
        // Same centre and size as the count badge and made after it, so the check takes the
        // number's place when the goal is met.
        engine::RoundedRect* done = UiKit::CreateShape(root, "Done", UiKit::CENTRE, {side * 0.36f, side * 0.36f},
                                                       {badge, badge}, UiKit::POSITIVE, UiKit::POSITIVE_BORDER,
                                                       badge * 0.5f, false);
        done->RaycastTarget = false;
        UiKit::CreatePicture(&done->GetSceneObject(), "Check", "IconCheck", UiKit::CENTRE, {0, 0},
                             {badge * 0.7f, badge * 0.7f});
        // A new counter starts unfinished; the item keeps the object to switch it on.
        done->GetSceneObject().SetActive(false);
        item->doneMark = &done->GetSceneObject();
    });
}

// At 150 the icon is as large as a counter's whole side in the panel, not the 117 that the
// counter's own icon takes there.
engine::Template MergeTreatmentParts::GoalItemFx() {
    return engine::Template("GoalItemFx", [](engine::SceneObject& object) {
        engine::SceneObject* root = &object;
        root->AddComponent<engine::UiRect>()->SetRect(UiKit::TOP_LEFT, UiKit::CENTRE, {0, 0}, {150, 150});
        auto* fx = root->AddComponent<ScoreFX>();
        fx->_imgIcon = UiKit::CreatePicture(root, "Icon", "Bandage", UiKit::CENTRE, {0, 0}, {150, 150});
    });
}

// Returns the component on "TreatmentPanel". The panel goes under panelParent but its popups under
// canvas, so they can cover the whole screen and not just the panel's area.
PanelMergeGame* MergeTreatmentParts::BuildPanel(engine::SceneObject* canvas, engine::SceneObject* panelParent,
                                                GameController* game) {
    engine::RoundedRect* frame = UiKit::CreatePanel(panelParent, "TreatmentPanel", UiKit::TOP, {0, 0}, PANEL_SIZE);
    frame->RaycastTarget = false;
    engine::SceneObject* body = &frame->GetSceneObject();

    // The animal sits in a round well and hops when an item reaches it.
    engine::SceneObject* animal = UiKit::CreateRect(body, "AnimalHolder", {0, 0.5f}, {20, 0}, {220, 220});
    // A corner radius of 110 on a square of 220 makes the well a circle; the two must change
    // together.
    engine::RoundedRect* well = UiKit::CreateShape(animal, "AnimalWell", UiKit::CENTRE, {0, 0}, {220, 220},
                                                   UiKit::SKY, UiKit::SECONDARY_BORDER, 110, false);
    well->RaycastTarget = false;
    // The animator is given this object and not the holder, so the well stays still while both
    // pictures on the figure hop together.
    engine::SceneObject* figure = UiKit::CreateFill(animal, "AnimalFigure");
    engine::Image* icon = UiKit::CreatePicture(figure, "AnimalIcon", "Raccoon", UiKit::CENTRE, {0, 10}, {200, 200});
    // Same place and size as the open-eyed picture, so that switching between them moves nothing
    // but the eyes.
    engine::Image* blink =
        UiKit::CreatePicture(figure, "AnimalBlinkIcon", "RaccoonBlink", UiKit::CENTRE, {0, 10}, {200, 200});
    auto* jump = animal->AddComponent<engine::Animator>(engine::AnimatorPresets::Jump(figure));

    UiKit::CreateLabel(body, "GoalsCaption", engine::Tr("treatment.panel.caption"), UiKit::SMALL_SIZE, true,
                       UiKit::TEXT, UiKit::TOP_LEFT, {250, 14}, {GOAL_STRIP_WIDTH, 44})
        ->RaycastTarget = false;
    // The strip brings the goals popup back.
    engine::SceneObject* strip = UiKit::CreateRect(body, "GoalStrip", UiKit::TOP_LEFT, {250, 10}, {GOAL_STRIP_WIDTH, 230});
    // A fully transparent image gives the button an area to be touched without drawing anything
    // over the panel.
    auto* stripHit = strip->AddComponent<engine::Image>();
    stripHit->Color = {1, 1, 1, 0};
    engine::Button* stripButton = strip->AddComponent<engine::Button>();
    // Under the caption and the goals, which let the touch through to it.
    strip->SetAsFirstSibling();
    // Added after the strip was moved to the back, so the goals stand above it without a further
    // change of order.
    engine::SceneObject* goals = GoalRow(body, "GoalItems", UiKit::TOP_LEFT, {250, 62}, {GOAL_STRIP_WIDTH, PANEL_GOAL_SIDE + 20});

    // Wide enough for its caption on one line in larger text too.
    engine::SceneObject* merges = UiKit::CreateRect(body, "MergesBlock", {1, 0.5f}, {-14, 0}, {MERGES_WIDTH, 210});
    // The caption's box runs from -10 to 100, where the number begins. Aligned to the bottom, one
    // line sits right above the number and a second line grows upwards, away from it.
    engine::Text* mergesCaption =
        UiKit::CreateLabel(merges, "MergesCaption", engine::Tr("treatment.panel.mergesLeft"),
                           UiKit::SMALL_SIZE, true, UiKit::TEXT, UiKit::TOP, {0, -10}, {MERGES_WIDTH, 110});
    mergesCaption->VerticalAlignment = engine::TextVerticalAlignment::Bottom;
    // Two lines where the language's words are longer ("Fusiones restantes").
    mergesCaption->Wrap = true;
    engine::Text* remaining = UiKit::CreateLabel(merges, "MergesRemaining", "0", UiKit::TITLE_SIZE, true,
                                                 UiKit::TEXT, UiKit::TOP, {0, 100}, {MERGES_WIDTH, 120});

    // The component is added once its parts exist, then gets them one by one; a part renamed or
    // moved above needs no change here as long as the pointer is passed on.
    auto* panel = body->AddComponent<PanelMergeGame>();
    panel->_animalIcon = icon;
    panel->_animalBlinkIcon = blink;
    panel->_animalJump = jump;
    panel->_txtMergesRemaining = remaining;
    panel->_containerGoalItems = goals;
    panel->_pfbGoalItem = GoalItem(PANEL_GOAL_SIDE);
    panel->_pfbGoalItemFx = GoalItemFx();
    // A gentle hump that fades in at the start and out on arrival.
    panel->_curveMotion = [](float t) { return -std::sin(t * std::numbers::pi_v<float>); };
    // Both curves take t from 0 to 1. The motion is 0 at both ends and -1 halfway. Alpha stays at
    // 1 up to 0.85, then falls in a straight line: 0.925 gives 0.5 and 1 gives 0. Past 1 it would
    // turn negative.
    panel->_curveAlpha = [](float t) { return t < 0.85f ? 1.0f : (1.0f - t) / 0.15f; };
    panel->game = game;
    Bind(stripButton, panel, &PanelMergeGame::ShowGoalsPopup);

    // These come after the panel's own fields, as each writes itself into the panel. They are also
    // made in this order under the canvas, which puts later ones after earlier ones among its
    // children.
    BuildGoalsPopup(canvas, panel);
    BuildWinPopup(canvas, panel);
    BuildLosePopup(canvas, panel);
    return panel;
}

// Splits the popup in two: the holder keeps the component and the animator and stays active, while
// the content with veil and window is what gets hidden.
PopupMergeSettings* MergeTreatmentParts::BuildSettings(engine::SceneObject* canvas) {
    engine::SceneObject* holder = UiKit::CreateFill(canvas, "MergeSettingsPopup");
    engine::SceneObject* content = UiKit::CreateFill(holder, "SettingsContent");
    content->AddComponent<engine::UiGroup>();
    UiKit::CreateBackdrop(content, "Veil");
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(
        content, "SettingsWindow", engine::Tr("treatment.settings.title"), SETTINGS_SIZE, "SettingsClose");
    FitTitle(frame, SETTINGS_SIZE.x);

    auto* settings = holder->AddComponent<PopupMergeSettings>();
    const float width = SETTINGS_SIZE.x - 96;
    settings->_soundButton =
        UiKit::CreateSwitchRow(frame.Body, "SettingsSoundButton", engine::Tr("treatment.settings.sound"),
                               "IconSoundOn", "IconSoundOff", 30, width);
    settings->_musicButton =
        UiKit::CreateSwitchRow(frame.Body, "SettingsMusicButton", engine::Tr("treatment.settings.music"),
                               "IconMusicOn", "IconMusicOff", 230, width);
    engine::Ref<PopupMergeSettings> ref(settings);
    // The switch's new value is ignored, as the handler takes no argument. The settings component
    // holds the switches and can read their state from there.
    settings->_soundButton->OnValueChanged.AddListener([ref](bool) {
        if (ref) ref->OnSoundButtonPressed();
    });
    settings->_musicButton->OnValueChanged.AddListener([ref](bool) {
        if (ref) ref->OnMusicButtonPressed();
    });
    engine::Button* exit =
        UiKit::CreateButton(frame.Body, "SettingsExitButton", UiKit::ButtonStyle::Secondary,
                            engine::Tr("treatment.settings.leave"), "IconQuit", UiKit::TOP, {0, 450},
                            {width, 140}, LONG_LABEL_SIZE);
    Bind(exit, settings, &PopupMergeSettings::OnExitButtonPressed);
    Bind(frame.Close, settings, &PopupMergeSettings::Close);
    settings->content = content;
    // Only the recipe is stored; no exit popup exists until the settings make one from it.
    settings->ExitGamePopup = ExitPopup();
    // The animator sits on the holder because the content it moves is inactive while the popup is
    // closed.
    settings->_popupAnimation = holder->AddComponent<engine::Animator>(
        engine::AnimatorPresets::Popup(content, frame.Window));
    // Hidden last, after the parts are built and bound; the holder itself is left active.
    content->SetActive(false);
    return settings;
}

} // namespace wildmend
