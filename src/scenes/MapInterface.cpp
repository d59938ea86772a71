/*
 * Builds what the player sees and touches over the map, and the map's background sounds.
 * BuildMapInterface stacks three canvases: markers and the vehicle's timer at the bottom, the
 * panel with its bars and the speech bubble above them, the popups on top. The order matters,
 * since BuildPanel returns the places where collected rewards land and BuildRewardsPopup needs
 * them. Markers and flying rewards are not made here at once: the map controller and the rewards
 * popup receive functions that build one when asked. Widgets report taps to their panel or popup
 * through guarded references, and looks change through animator states.
 */
#include "scenes/MapInterface.h"

#include <memory>

#include "audio/Audio2DController.h"
#include "audio/Audio3DRandomizeController.h"
#include "audio/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Accessibility.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "map/AnimalButton.h"
#include "map/FlyingReward.h"
#include "map/MapController.h"
#include "map/MarkerArea.h"
#include "map/PanelMap.h"
#include "map/PanelMapMeeple.h"
#include "map/PopupLevelPath.h"
#include "map/PopupMapRescue.h"
#include "map/PopupMapRewards.h"
#include "map/RescueCentreButton.h"
#include "map/RescueVehicleController.h"
#include "match3/CoinShopPopup.h"
#include "scenes/LevelPathParts.h"
#include "scenes/Match3Popups.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::AnimatorPresets;
using engine::AnimTrack;
using engine::Color;
using engine::Ease;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr float MARKER_SIZE = 150;
constexpr float ALERT_SIZE = 58;
const Vector3 ONE{1, 1, 1};

// A looping breath that says "tap me", a few times and then at rest, so a map
// left alone on a phone stops drawing.
constexpr int PULSE_BREATHS = 5;
// Starts and ends at full size so that one breath joins the next without a jump. At its middle a
// marker of 150 measures 162, and five breaths of 1.2 seconds end after 6 seconds.
AnimTrack Pulse(SceneObject* body) {
    return AnimTrack::Scale(body, {{0, ONE}, {0.6f, ONE * 1.08f, Ease::InOutSine}, {1.2f, ONE, Ease::InOutSine}});
}

// One state per value of "State"; every state reaches every other.
void AddStateTransitions(engine::AnimatorController& c, std::initializer_list<const char*> states) {
    c.AddInteger("State", 0);
    // A state's value is its place in the list, so the order in the call is a contract with the
    // code that sets "State": adding a name in the middle renumbers those after it.
    int to = 0;
    for (const char* target : states) {
        // Compares addresses, not text, which works because both loops walk the same list. Three
        // states give six transitions, and none leads from a state to itself.
        for (const char* from : states)
            if (from != target) c.AddTransition(from, target).WhenIntEquals("State", to);
        ++to;
    }
}

// A small round badge on a marker's corner: a mark on a colour, so that the
// mark alone tells what it means.
SceneObject* AddCornerBadge(SceneObject* parent, const char* name, engine::Color fill, engine::Color border,
                            const char* mark) {
    engine::RoundedRect* badge = UiKit::CreateShape(parent, name, UiKit::TOP_RIGHT, {-4, 4}, {ALERT_SIZE, ALERT_SIZE},
                                                    fill, border, ALERT_SIZE / 2, false);
    // The badge covers part of the marker or button it sits on, so touches have to pass through to
    // that.
    badge->RaycastTarget = false;
    UiKit::CreatePicture(&badge->GetSceneObject(), "Mark", mark, UiKit::CENTRE, {0, 0}, {40, 40});
    return &badge->GetSceneObject();
}

SceneObject* AddAlert(SceneObject* parent) {
    return AddCornerBadge(parent, "Alert", UiKit::WARNING, {0.72f, 0.22f, 0.14f, 1}, "IconExclamation");
}

// A round badge: the ring's track with the cream disc, the progress ring over
// it and the picture in the middle, all filling the badge so it can be resized.
struct Badge {
    // The part that breathes. The corner badges hang on the marker beside it and so keep their
    // size.
    SceneObject* Body;
    engine::Image* Ring;
    engine::Image* Icon;
};
Badge BuildBadge(SceneObject* root, std::string_view icon, float iconInset) {
    Badge badge{};
    badge.Body = UiKit::CreateFill(root, "Body");
    // The one picture of the badge whose RaycastTarget is left as it is; the ring and the icon
    // over it have theirs switched off, so a tap anywhere on the disc meets this one.
    auto* track = UiKit::CreateFill(badge.Body, "Track")->AddComponent<engine::Image>();
    track->SetSprite(engine::Sprite::Load("MarkerRingTrack"));
    badge.Ring = UiKit::CreateFill(badge.Body, "Ring")->AddComponent<engine::Image>();
    badge.Ring->SetSprite(engine::Sprite::Load("MarkerRingFill"));
    badge.Ring->FillMethod = engine::FillMethod::Radial360;
    badge.Ring->RaycastTarget = false;
    // The inset is taken from each side: 26 on an animal marker of 150 leaves a picture of 98, 30
    // on the centre's marker of 130 leaves 70.
    badge.Icon = UiKit::CreateFill(badge.Body, "Icon", iconInset)->AddComponent<engine::Image>();
    // Empty for animal markers, which get their picture through AnimalButton.
    if (!icon.empty()) badge.Icon->SetSprite(engine::Sprite::Load(icon));
    badge.Icon->PreserveAspect = true;
    badge.Icon->RaycastTarget = false;
    return badge;
}

// NOTE: the ring's colour is never the only sign of a state: waiting for the
// vehicle shows "!", the vehicle there a check, and the drive neither (its ring fills).
std::shared_ptr<engine::AnimatorController> MarkerLook(SceneObject* body, SceneObject* ring, SceneObject* alert,
                                                       SceneObject* ready) {
    // Each state sets the ring's colour, both badges and the body's scale. As the states can
    // follow one another in any order, one that left something out would show what the state
    // before it had set.
    auto c = std::make_shared<engine::AnimatorController>("AnimalMarker");
    c->AddState("WaitingRescue")
        .SetLoop(true, PULSE_BREATHS)
        .Add(AnimTrack::Tint(ring, {{0, UiKit::PRIMARY}}))
        .Add(AnimTrack::Activate(alert, true, 0))
        .Add(AnimTrack::Activate(ready, false, 0))
        .Add(Pulse(body));
    // The single key puts the body back to full size, since the state before may be left in the
    // middle of a breath.
    c->AddState("WaitingArrival")
        .Add(AnimTrack::Tint(ring, {{0, UiKit::SECONDARY}}))
        .Add(AnimTrack::Activate(alert, false, 0))
        .Add(AnimTrack::Activate(ready, false, 0))
        .Add(AnimTrack::Scale(body, {{0, ONE}}));
    c->AddState("ReadyForRescue")
        .SetLoop(true, PULSE_BREATHS)
        .Add(AnimTrack::Tint(ring, {{0, UiKit::POSITIVE}}))
        .Add(AnimTrack::Activate(alert, false, 0))
        .Add(AnimTrack::Activate(ready, true, 0))
        .Add(Pulse(body));
    // Gives WaitingRescue 0, WaitingArrival 1 and ReadyForRescue 2.
    AddStateTransitions(*c, {"WaitingRescue", "WaitingArrival", "ReadyForRescue"});
    return c;
}

SceneObject* BuildMarker(SceneObject* parent) {
    SceneObject* marker = UiKit::CreateRect(parent, "AnimalMarker", UiKit::TOP_LEFT, {0, 0}, {MARKER_SIZE, MARKER_SIZE});
    // Floats over its point: the point is a little below the badge's bottom.
    marker->GetComponent<engine::UiRect>()->Pivot = {0.5f, 1.15f};
    Badge badge = BuildBadge(marker, {}, 26);
    SceneObject* alert = AddAlert(marker);
    SceneObject* ready = AddCornerBadge(marker, "Ready", UiKit::PANEL, UiKit::POSITIVE_BORDER, "IconCheck");
    // Hidden from the start to match WaitingRescue, the state with value 0, which shows the alert
    // instead.
    ready->SetActive(false);
    marker->AddComponent<engine::Animator>(MarkerLook(badge.Body, &badge.Ring->GetSceneObject(), alert, ready));
    marker->AddComponent<engine::Button>();
    auto* button = marker->AddComponent<AnimalButton>();
    button->SetIcon(badge.Icon);
    button->SetRing(badge.Ring);
    // Towards the animal's place while the marker waits on the view's edge.
    engine::Image* arrow = UiKit::CreatePicture(marker, "EdgeArrow", "MarkerArrowDown", UiKit::CENTRE, {0, 0}, {64, 64});
    arrow->RaycastTarget = false;
    button->SetEdgeArrow(arrow);
    return marker;
}

void BuildRescueCentreMarker(SceneObject* parent, MapController* controller) {
    SceneObject* marker = UiKit::CreateRect(parent, "RescueCentreMarker", UiKit::TOP_LEFT, {0, 0}, {130, 130});
    // Keeps the badge 1.1 x 130 = 143 above the point it marks, much higher than an animal's
    // marker.
    marker->GetComponent<engine::UiRect>()->Pivot = {0.5f, 2.1f};
    Badge badge = BuildBadge(marker, "IconRescueCentre", 30);
    SceneObject* alert = AddAlert(marker);
    auto c = std::make_shared<engine::AnimatorController>("RescueCentreMarker");
    c->AddState("Idle")
        .Add(AnimTrack::Tint(&badge.Ring->GetSceneObject(), {{0, UiKit::SECONDARY}}))
        .Add(AnimTrack::Activate(alert, false, 0))
        .Add(AnimTrack::Scale(badge.Body, {{0, ONE}}));
    c->AddState("Highlighted")
        .SetLoop(true, PULSE_BREATHS)
        .Add(AnimTrack::Tint(&badge.Ring->GetSceneObject(), {{0, UiKit::PRIMARY}}))
        .Add(AnimTrack::Activate(alert, true, 0))
        .Add(Pulse(badge.Body));
    // Gives Idle 0 and Highlighted 1.
    AddStateTransitions(*c, {"Idle", "Highlighted"});
    marker->AddComponent<engine::Animator>(c);
    marker->AddComponent<engine::Button>();
    auto* button = marker->AddComponent<RescueCentreButton>();
    engine::Image* arrow = UiKit::CreatePicture(marker, "EdgeArrow", "MarkerArrowDown", UiKit::CENTRE, {0, 0}, {56, 56});
    arrow->RaycastTarget = false;
    arrow->SetEnabled(false);
    button->EdgeArrow = arrow;
    // With no controller the marker is still built, but nothing is told of it.
    if (controller) controller->RescueCentreMarker = button;
}

template <class F> void OnClick(engine::Button* button, F f) { button->OnClick.AddListener(std::move(f)); }

// The width of one place in the navigation bar; the bar's own width and the panel's NavWidth are
// both worked out from it for four places.
constexpr float NAV_SPACING = 250;

// A button with its caption under it, on a slot of its own so that the panel
// can spread the bar's slots as buttons come and go.
engine::Button* NavButton(SceneObject* bar, PanelMap* panel, const char* name, const std::string& caption,
                          const char* icon) {
    // Every slot starts at x 0, on top of the others, until the panel spreads them. Within its
    // height of 210 the button takes 14 to 138 and the caption 150 to 200.
    SceneObject* slot = UiKit::CreateRect(bar, std::string(name) + "Slot", UiKit::TOP, {0, 0}, {NAV_SPACING, 210});
    engine::Button* button =
        UiKit::CreateIconButton(slot, name, UiKit::ButtonStyle::Secondary, icon, UiKit::TOP, {0, 14}, 124);
    // The smallest type there is: four captions side by side must fit the
    // width of the screen also in larger text. The treatment's caption is the
    // longest in every language and its neighbours' are short, so a caption
    // may reach a little past its slot.
    constexpr float CAPTION_SIZE = 32;
    // The extra 40 lets a long caption reach 20 past the slot on either side.
    UiKit::CreateLabel(slot, std::string(name) + "Caption", caption, CAPTION_SIZE, true, UiKit::TEXT, UiKit::BOTTOM,
                       {0, -10}, {NAV_SPACING + 40, 50});
    // Kept in the order of the calls: centre, level, treatment, shop.
    panel->NavSlots.emplace_back(slot);
    return button;
}

struct PanelTargets {
    // The coin in the gold counter, where gold lands.
    engine::UiRect* Gold = nullptr;
    // The rescue centre's button, where the other rewards land.
    engine::UiRect* Supplies = nullptr;
};

PanelTargets BuildPanel(SceneObject* canvas) {
    auto* panel = canvas->AddComponent<PanelMap>();
    engine::Ref<PanelMap> ref(panel);
    PanelTargets targets;

    engine::Button* menu = UiKit::CreateIconButton(canvas, "MenuButton", UiKit::ButtonStyle::Secondary, "IconBack",
                                                   UiKit::TOP_LEFT, {36, 40}, 130);
    OnClick(menu, [] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMainMenuEvent();
    });
    // Ties the back action to the menu button, so both leave the map by the same way.
    UiKit::OnBack(canvas, &menu->GetSceneObject());

    // The gold counter pops about its middle.
    // Five digits and a separator fit in larger text.
    SceneObject* counter = UiKit::CreateRect(canvas, "GoldCounter", UiKit::TOP_LEFT, UiKit::CENTRE, {196 + 240, 105},
                                             {480, 112});
    UiKit::CreatePanel(counter, "Panel", UiKit::CENTRE, {0, 0}, {480, 112})->RaycastTarget = false;
    engine::Image* coin = UiKit::CreatePicture(counter, "GoldIcon", "Gold", UiKit::CENTRE, {-190, 0}, {96, 96});
    // Fits between its neighbours: around 8 with a width of 290 it runs from -137 to 153, while
    // the coin ends at -142 and the plus button begins at 154.
    engine::Text* gold =
        UiKit::CreateLabel(counter, "GoldText", "0", UiKit::BUTTON_SIZE, true, UiKit::TEXT, UiKit::CENTRE, {8, 0}, {290, 90});
    engine::Button* plus =
        UiKit::CreateIconButton(counter, "CoinButton", UiKit::ButtonStyle::Primary, "IconPlus", UiKit::CENTRE, {198, 0}, 88);
    OnClick(plus, [ref] {
        if (ref) ref->OnCoinButtonPressed();
    });
    panel->GoldText = gold;
    panel->GoldCounter = counter->GetComponent<engine::UiRect>();
    targets.Gold = coin->GetComponent<engine::UiRect>();
    // Builds a new shop under the given parent and shows it at once. The caller gets the shop's
    // object, or null if none could be built, and has to be ready for both.
    panel->BuyCoinsPopupTemplate = [](SceneObject* parent) -> SceneObject* {
        CoinShopPopup* shop = Match3Popups::BuildCoinShopPopup(parent);
        if (!shop) return nullptr;
        shop->Show();
        return &shop->GetSceneObject();
    };

    // Settings: a column that drops from the toggle.
    engine::Toggle* settings = UiKit::CreateIconToggle(canvas, "SettingsToggle", UiKit::ButtonStyle::Secondary,
                                                       "IconSettings", "IconSettings", false, UiKit::TOP_RIGHT,
                                                       {-36, 40}, 130);
    // NOTE: no button that makes animals: they come by the game's own story.
    SceneObject* holder = UiKit::CreateRect(canvas, "SettingsHolder", UiKit::TOP_RIGHT, UiKit::TOP, {-101, 190}, {170, 354});
    engine::RoundedRect* column = UiKit::CreatePanel(holder, "SettingsPanel", UiKit::TOP, {0, 0}, {170, 354});
    SceneObject* content = &column->GetSceneObject();
    content->AddComponent<engine::UiGroup>();
    engine::Toggle* sound = UiKit::CreateIconToggle(content, "SoundToggle", UiKit::ButtonStyle::Secondary, "IconSoundOn",
                                                    "IconSoundOff", true, UiKit::TOP, {0, 24}, 130);
    engine::Toggle* music = UiKit::CreateIconToggle(content, "MusicToggle", UiKit::ButtonStyle::Secondary, "IconMusicOn",
                                                    "IconMusicOff", true, UiKit::TOP, {0, 190}, 130);
    UiKit::OnBack(content, &settings->GetSceneObject());
    // The animator is on the holder because "Open" shows and hides the content; placed on the
    // content it would be switched off along with it.
    auto* look = holder->AddComponent<engine::Animator>(AnimatorPresets::Toggle("Open", content));
    panel->SettingsPanel = look;
    panel->SoundToggle = sound;
    panel->MusicToggle = music;
    settings->OnValueChanged.AddListener([ref](bool on) {
        if (ref) ref->OnSettingsToggle(on);
    });
    // The new value is not passed on, here or for the music; the panel holds both toggles.
    sound->OnValueChanged.AddListener([ref](bool) {
        if (ref) ref->OnSoundToggle();
    });
    music->OnValueChanged.AddListener([ref](bool) {
        if (ref) ref->OnMusicToggle();
    });

    // The ways to the other screens.
    SceneObject* bar =
        &UiKit::CreatePanel(canvas, "NavigationBar", UiKit::BOTTOM, {0, -24}, {4 * NAV_SPACING + 40, 210})->GetSceneObject();
    // The bar is 40 wider than this, which leaves 20 free at each end of the row of slots.
    panel->NavWidth = 4 * NAV_SPACING;
    engine::Button* centre = NavButton(bar, panel, "RescueCentreButton", engine::Tr("map.nav.centre"), "IconRescueCentre");
    OnClick(centre, [ref] {
        if (ref) ref->OnGoToRescueCentre();
    });
    // AddAlert makes the badge for a marker's corner, so its name and position are changed here to
    // suit the button. It stays hidden until the panel has something to announce.
    SceneObject* badge = AddAlert(&centre->GetSceneObject());
    badge->Name = "RescueCentreBadge";
    badge->GetComponent<engine::UiRect>()->AnchoredPosition = {10, -10};
    badge->SetActive(false);
    panel->RescueCentreButtonNotificationIcon = badge;
    targets.Supplies = centre->GetComponent<engine::UiRect>();
    OnClick(NavButton(bar, panel, "LevelButton", engine::Tr("map.nav.level"), "IconPlay"), [ref] {
        if (ref) ref->OnGoToMatch3Game();
    });
    engine::Button* merge = NavButton(bar, panel, "MergeButton", engine::Tr("map.nav.treatment"), "Stethoscope");
    OnClick(merge, [ref] {
        if (ref) ref->OnGoToMergeGame();
    });
    // The slot and not the button, so that the caption comes and goes with it.
    panel->MergeSlot = merge->GetSceneObject().Parent();
    OnClick(NavButton(bar, panel, "ShopButton", engine::Tr("map.nav.shop"), "IconShop"), [ref] {
        if (ref) ref->OnShopButtonPressed();
    });
    // Has to come after the last NavButton call and after NavWidth and MergeSlot are set, as it
    // arranges the bar from them.
    panel->RefreshNavigation();
    return targets;
}

engine::UiRect* BuildMeeple(SceneObject* canvas) {
    // Three lines high, or four in larger text (the map is built after the
    // setting, which cannot change while it is shown).
    const Vector2 SIZE{1000, engine::Accessibility::CurrentTextScale() > 1 ? 320.0f : 250.0f};
    // The pivot lies near the portrait's middle, so the bubble scales out of the speaker. The x of
    // 1000 x (0.12 - 0.5) = -380 makes up for the shifted pivot and centres the bubble on the
    // screen. Its lower edge at 262 stays 28 above the navigation bar, which reaches 234.
    SceneObject* bubble = UiKit::CreateRect(canvas, "MeepleBubble", UiKit::BOTTOM, {0.12f, 1.0f},
                                          {SIZE.x * (0.12f - 0.5f), -262}, SIZE);
    auto* group = bubble->AddComponent<engine::UiGroup>();
    // The bubble lies over the map and must not catch taps meant for what is beneath it.
    group->BlocksRaycasts = false;
    group->Interactable = false;
    // Starts 150 from the left while the portrait is 230 wide, so the portrait, made later,
    // overlaps its edge by 80.
    UiKit::CreatePanel(bubble, "Speech", UiKit::TOP_RIGHT, {0, 10}, {SIZE.x - 150, SIZE.y - 20});
    engine::Text* text = UiKit::CreateLabel(bubble, "Line", "", UiKit::BODY_SIZE, false, UiKit::TEXT, UiKit::TOP_RIGHT,
                                            {-36, 26}, {SIZE.x - 260, SIZE.y - 52});
    text->Wrap = true;
    text->Alignment = engine::TextAlignment::Left;
    UiKit::CreateShape(bubble, "Portrait", UiKit::TOP_LEFT, {0, 10}, {230, 230}, UiKit::GRASS_LIGHT, UiKit::GRASS_DARK,
                       115, true);
    engine::Image* face = UiKit::CreatePicture(bubble, "Face", "", UiKit::TOP_LEFT, {15, 20}, {200, 200});
    auto* meeple = bubble->AddComponent<PanelMapMeeple>();
    // The one speaker of this bubble, with a first picture and two variants. The face is created
    // without a picture and depends on this list.
    PanelMapMeeple::MeepleData driver;
    driver.Type = PanelMapMeeple::RcMeepleType::Driver;
    driver.SprMeeple = engine::Sprite::Load("Driver01");
    driver.SprVariants = {engine::Sprite::Load("Driver02"), engine::Sprite::Load("Driver03")};
    meeple->_meeples = {driver};
    meeple->_imgMeeple = face;
    meeple->_txtMeeple = text;
    meeple->_bubbleGroup = group;
    meeple->_bubbleRect = bubble->GetComponent<engine::UiRect>();
    // Handed back so that the markers can be kept from under the bubble.
    return meeple->_bubbleRect.Get();
}

// The holder stays active to hear "Open"; its content (veil and window) comes and goes.
struct PopupParts {
    SceneObject* Holder;
    UiKit::PopupFrame Frame;
    SceneObject* Content;
};
PopupParts BuildPopupShell(SceneObject* canvas, const char* name, const char* window, const std::string& title, Vector2 size,
                           const char* close) {
    PopupParts parts{};
    parts.Holder = UiKit::CreateFill(canvas, name);
    parts.Content = UiKit::CreateFill(parts.Holder, std::string(name) + "Content");
    parts.Content->AddComponent<engine::UiGroup>();
    // Made before the window so that it lies behind it. No listener is added to it here; the ways
    // out of these popups are their buttons.
    UiKit::CreateBackdrop(parts.Content, std::string(name) + "Veil");
    parts.Frame = UiKit::CreatePopupFrame(parts.Content, window, title, size, close);
    return parts;
}

// The animal in a popup: it jumps, and blinks now and then.
void BuildPopupAnimal(MapAnimalPopup* popup, SceneObject* body, float y, float size) {
    // Two objects, one inside the other, because two animators run at once: the holder jumps while
    // the face within it blinks, and neither touches what the other moves.
    SceneObject* holder = UiKit::CreateRect(body, "AnimalHolder", UiKit::TOP, {0, y}, {size, size});
    SceneObject* face = UiKit::CreateFill(holder, "Face");
    engine::Image* open = UiKit::CreatePicture(face, "Animal", "", UiKit::CENTRE, {0, 0}, {size, size});
    engine::Image* blink = UiKit::CreatePicture(face, "AnimalBlink", "", UiKit::CENTRE, {0, 0}, {size, size});
    auto c = std::make_shared<engine::AnimatorController>("Blink");
    // The closed eyes show from 2.4 to 2.56 seconds. The last key changes nothing to see; it
    // stretches the loop to 3.4 seconds, so that the eyes stay open for a while before it starts
    // again.
    c->AddState("Blink").SetLoop().Add(
        AnimTrack::Activate(&blink->GetSceneObject(), false, 0).Then(2.4f, true).Then(2.56f, false).Then(3.4f, false));
    face->AddComponent<engine::Animator>(c);
    popup->AnimalAnimator = holder->AddComponent<engine::Animator>(AnimatorPresets::Jump());
    popup->AnimalImage = open;
    popup->AnimalBlinkImage = blink;
}

// A popup's caption has room for three lines, or four in larger text, where
// the window grows by the fourth line (the map is built after the setting).
float CaptionExtra() { return engine::Accessibility::CurrentTextScale() > 1 ? 64.0f : 0.0f; }

// Wide enough for the longer languages' button words.
constexpr Vector2 POPUP_BUTTON{600, 150};

engine::Text* Caption(SceneObject* body, std::string text, float y, float height) {
    engine::Text* label =
        UiKit::CreateLabel(body, "Caption", std::move(text), UiKit::BODY_SIZE, false, UiKit::TEXT, UiKit::TOP, {0, y}, {680, height});
    label->Wrap = true;
    return label;
}

// The window, the caption's box and whatever lies below the caption must grow by the same
// CaptionExtra, or larger text would run into the button.
void BuildRescuePopup(SceneObject* canvas) {
    PopupParts parts = BuildPopupShell(canvas, "RescuePopup", "RescueWindow", engine::Tr("map.rescue.title"),
                                       {860, 950 + CaptionExtra()}, "RescueCloseButton");
    auto* popup = parts.Holder->AddComponent<PopupMapRescue>();
    // On the holder, outside the content it shows and hides, so that it can still react when the
    // popup is closed.
    popup->PopupAnimator =
        parts.Holder->AddComponent<engine::Animator>(AnimatorPresets::Popup(parts.Content, parts.Frame.Window));
    BuildPopupAnimal(popup, parts.Frame.Body, 10, 360);
    Caption(parts.Frame.Body, engine::Tr("map.rescue.caption"), 390, 200 + CaptionExtra());
    engine::Button* rescue = UiKit::CreateButton(parts.Frame.Body, "RescueButton", UiKit::ButtonStyle::Primary,
                                                 engine::Tr("map.rescue.button"),
                                                 "IconPlay", UiKit::BOTTOM, {0, 0}, POPUP_BUTTON);
    engine::Ref<PopupMapRescue> ref(popup);
    OnClick(rescue, [ref] {
        if (ref) ref->OnRescueButton();
    });
    OnClick(parts.Frame.Close, [ref] {
        if (ref) ref->OnCloseButton();
    });
    // These must match the object names given above to the button and to the shell's close button;
    // rename them together.
    popup->ButtonNames = {"RescueButton", "RescueCloseButton"};
}

void BuildRewardsPopup(SceneObject* canvas, PanelTargets targets) {
    PopupParts parts =
        BuildPopupShell(canvas, "RewardsPopup", "RewardsWindow", engine::Tr("map.rewards.title"), {860, 1120 + CaptionExtra()},
                        "RewardsCloseButton");
    auto* popup = parts.Holder->AddComponent<PopupMapRewards>();
    popup->PopupAnimator =
        parts.Holder->AddComponent<engine::Animator>(AnimatorPresets::Popup(parts.Content, parts.Frame.Window));
    BuildPopupAnimal(popup, parts.Frame.Body, 0, 300);
    Caption(parts.Frame.Body, engine::Tr("map.rewards.caption"), 310, 200 + CaptionExtra());
    // The caption ends at 310 + 200 = 510, which leaves 20 above this row. Both move by
    // CaptionExtra, so the gap is the same in larger text.
    engine::RoundedRect* well = UiKit::CreateShape(parts.Frame.Body, "RewardRow", UiKit::TOP, {0, 530 + CaptionExtra()}, {700, 230},
                                                   UiKit::PANEL_INSET, UiKit::PANEL_BORDER, UiKit::PANEL_RADIUS, false);
    well->RaycastTarget = false;
    // Slot 1 is in the middle, slots 0 and 2 lie 220 to its sides, which fills the row of 700 with
    // three.
    for (int k = 0; k < PopupMapRewards::SLOTS; ++k) {
        engine::Image* image = UiKit::CreatePicture(&well->GetSceneObject(), "RewardSlot" + std::to_string(k), "",
                                                    UiKit::TOP, {(static_cast<float>(k) - 1) * 220, 22}, {120, 120});
        // A child of its picture, so it goes where the picture goes. The offset of 70 puts it
        // below: the picture ends at 142 in the row, and the number takes 148 to 212 of its 230.
        engine::Text* text = UiKit::CreateLabel(&image->GetSceneObject(), "Quantity", "0", UiKit::BUTTON_SIZE, true,
                                                UiKit::TEXT, UiKit::BOTTOM, {0, 70}, {210, 64});
        popup->Slots[static_cast<size_t>(k)] = {image, text};
    }
    engine::Button* collect = UiKit::CreateButton(parts.Frame.Body, "CollectButton", UiKit::ButtonStyle::Primary,
                                                  engine::Tr("map.rewards.button"), "IconCheck", UiKit::BOTTOM, {0, 0}, POPUP_BUTTON);
    engine::Ref<PopupMapRewards> ref(popup);
    OnClick(collect, [ref] {
        if (ref) ref->OnCollectButton();
    });
    OnClick(parts.Frame.Close, [ref] {
        if (ref) ref->OnCloseButton();
    });
    popup->ButtonNames = {"CollectButton", "RewardsCloseButton"};

    // The function below is kept by the popup and runs long after this one has returned, so it
    // holds guarded references to the panel's widgets.
    engine::Ref<engine::UiRect> gold(targets.Gold), supplies(targets.Supplies);
    popup->FlyingRewardTemplate = [gold, supplies](SceneObject* parent) -> SceneObject* {
        SceneObject* icon = UiKit::CreateRect(parent, "FlyingReward", UiKit::TOP_LEFT, UiKit::CENTRE, {0, 0}, {120, 120});
        // Handed over switched off, so that no empty icon shows in the corner before the caller
        // has filled and placed it.
        icon->SetActive(false);
        auto* image = UiKit::CreateFill(icon, "Icon")->AddComponent<engine::Image>();
        image->PreserveAspect = true;
        image->RaycastTarget = false;
        auto* flying = icon->AddComponent<FlyingReward>();
        flying->Icon = image;
        flying->GoldRewardTarget = gold;
        flying->DefaultRewardTarget = supplies;
        // A soft tick as it lands.
        auto* tick = icon->AddComponent<Audio2DController>();
        tick->ClipId = AudioIdentifier::ButtonTap05;
        tick->MixerGroup = AudioManager::MixerGroup::Gui;
        // The sum of the three phases of the flight, so the sound falls on the landing. A phase
        // added to FlyingReward has to be added here too.
        tick->DelayAfterAwake = FlyingReward::GROW_SECONDS + FlyingReward::PAUSE_SECONDS + FlyingReward::FLIGHT_SECONDS;
        return icon;
    };
}

} // namespace

// Either pointer may be null: the widgets are built all the same and stay unconnected.
void BuildMapInterface(engine::Scene& scene, MapController* controller, RescueVehicleController* vehicle) {
    SceneObject* canvas = UiKit::CreateCanvas(scene, "MapCanvas", 0);
    // A layer of its own for the markers, made before the timer so that the timer lies over them.
    SceneObject* markers = UiKit::CreateFill(canvas, "Markers");
    BuildRescueCentreMarker(markers, controller);
    if (controller) {
        controller->SetCanvas(markers);
        // The function itself is handed over, not a marker: the controller calls it with a parent
        // when it needs another one.
        controller->SetAnimalButtonTemplate(BuildMarker);
    }

    engine::RoundedRect* timer = UiKit::CreateShape(canvas, "VehicleTimer", UiKit::TOP_LEFT, {0, 0}, {170, 70},
                                                    UiKit::PANEL, UiKit::PANEL_BORDER, 35, true);
    timer->RaycastTarget = false;
    // The pivot is the middle of the lower edge, so the label stands on top of the point it is
    // given.
    timer->GetSceneObject().GetComponent<engine::UiRect>()->Pivot = {0.5f, 1.0f};
    engine::Text* text = UiKit::CreateLabel(&timer->GetSceneObject(), "Text", "0:00", UiKit::SMALL_SIZE, true, UiKit::TEXT);
    timer->GetSceneObject().SetActive(false);
    if (vehicle) vehicle->SetTimerLabel(timer->GetSceneObject().GetComponent<engine::UiRect>(), text);

    SceneObject* panel = UiKit::CreateCanvas(scene, "MapPanelCanvas", 1);
    PanelTargets targets = BuildPanel(panel);
    engine::UiRect* bubble = BuildMeeple(panel);
    // Markers keep off the bars along the top and the bottom, and from under the bubble.
    auto* area = markers->AddComponent<MarkerArea>();
    // These follow the layout of the panel: the menu and settings buttons end at 170 from the top,
    // and the navigation bar reaches 234 from the bottom. Change them together with those bars.
    area->TopInset = 180;
    area->BottomInset = 240;
    area->SideInset = 10;
    if (bubble) area->KeepClearOf.emplace_back(bubble);

    SceneObject* popups = UiKit::CreateCanvas(scene, "MapPopupCanvas", 2);
    BuildRescuePopup(popups);
    BuildRewardsPopup(popups, targets);
    // BuildPanel returns the reward targets and not the panel, so the panel is looked up on its
    // canvas. The popup itself belongs on the top canvas with the others.
    if (auto* map = panel->GetComponent<PanelMap>()) map->LevelPath = LevelPathParts::Build(popups);
}

// Adds one sound source per row of the table, under a common "Ambience" object. A new sound needs
// a new row and no further code.
void BuildMapAmbience(SceneObject* world) {
    struct Emitter {
        const char* Name;
        std::initializer_list<const char*> Clips;
        float MinFreq, MaxFreq, Volume;
    };
    const Emitter EMITTERS[] = {
        {"AmbientBirds", {"AmbientBirds01", "AmbientBirds02", "AmbientBirds03"}, 4, 9, 0.35f},
        {"AmbientWind", {"AmbientWind01", "AmbientWind02"}, 7, 12, 0.25f},
        {"AmbientWater", {"AmbientWater01", "AmbientWater02"}, 3, 6, 0.3f},
    };
    SceneObject* root = world->CreateChild("Ambience");
    root->AddComponent<engine::Transform>();
    for (const Emitter& e : EMITTERS) {
        SceneObject* object = root->CreateChild(e.Name);
        object->AddComponent<engine::Transform>();
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetVolume(e.Volume);
        // Without an audio manager the source is still made, but in no mixer group.
        if (AudioManager::Exists())
            source->SetOutputGroup(AudioManager::Instance()->MixerGroupOf(AudioManager::MixerGroup::Sfx));
        auto* emitter = object->AddComponent<Audio3DRandomizeController>();
        emitter->IgnorePlayerPosition = true;
        for (const char* clip : e.Clips) emitter->Clips.push_back(engine::AudioClip::Load(clip));
        emitter->MinFreq = e.MinFreq;
        emitter->MaxFreq = e.MaxFreq;
        // Varies the pitch by up to 8 percent either way, so that two or three clips do not sound
        // the same each time.
        emitter->UseRandomPitch = true;
        emitter->MinPitch = 0.92f;
        emitter->MaxPitch = 1.08f;
    }
}

} // namespace wildmend
