/*
 * Builds the whole merge puzzle screen in code: background, board, game controller, statistics,
 * spawn box, buttons, popups and guide hand. Small builders each create one part under the canvas
 * and write the pointers the game needs into GameController, so the controller has to exist before
 * they run. BuildMergeGameScene fixes the order, which also decides what is drawn above what, and
 * then connects the buttons once the panels they open exist. Theme colours are attached in a late
 * pass that finds finished parts by name, so object names are part of the contract between the
 * builders.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/PlaySfx.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "flow/RestartButton.h"
#include "merge/CoinsCounter.h"
#include "merge/GameController.h"
#include "merge/MergeCoinsTip.h"
#include "merge/MergeGuideHand.h"
#include "merge/NewItemPreview.h"
#include "merge/PanelMergeGame.h"
#include "merge/PopupMergeSettings.h"
#include "merge/ScoreCounter.h"
#include "merge/SetThemeColor.h"
#include "merge/StorePanel.h"
#include "merge/ThemeButton.h"
#include "scenes/GuideHandPart.h"
#include "scenes/MergeBoardParts.h"
#include "scenes/MergeStoreParts.h"
#include "scenes/MergeTreatmentParts.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::AnimTrack;
using engine::Ease;
using engine::Vector2;
using engine::Vector3;

// The merge game's id: the name of the object that carries its controller.
constexpr const char* GAME_ID = "MergeGame1";
// The tops are measured from the canvas's upper edge and leave 22 units between neighbours: the
// treatment runs from 212 to 462, the stats from 484 to 650, and the board starts at 672. A taller
// part means moving those below it.
constexpr float BOARD_SIDE = 900;
constexpr float TREATMENT_TOP = 212;
constexpr float STATS_TOP = 484;
constexpr float STATS_HEIGHT = 166;
constexpr float BOARD_TOP = 672;
constexpr float FIELD_INSET = 30;
// The store button and the light and dark switch, either side of the spawn box.
constexpr float CORNER_BUTTON_X = 400, CORNER_BUTTON = 180;

using ColorType = SetThemeColor::ColorType;

// Adds a new SetThemeColor at each call, so a graphic should pass through here once. The index
// picks among several colours of one type, as with the label panels at 0 and the experience well
// at 1.
void Themed(engine::Component* graphic, ColorType type, int index = 0) {
    auto* theme = graphic->GetSceneObject().AddComponent<SetThemeColor>();
    theme->colorType = type;
    theme->index = index;
}

// The dark texts under root follow the theme's text colour; white ones on
// buttons and badges keep theirs.
void ThemeTexts(engine::SceneObject* root) {
    // The match is by colour alone, within a small tolerance: a text built with UiKit::TEXT gets
    // the theme, whatever its role. Call this once the subtree is complete, since texts added
    // later are missed.
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren<engine::Text>(texts, true);
    for (engine::Text* text : texts)
        if (engine::Color::Approximately(text->Color, UiKit::TEXT, 1e-3f)) Themed(text, ColorType::Text);
}

// The store's button (an alert dot when a level has just come on offer) and
// the light and dark switch, on either side of the spawn box.
// Returns the store's button; its popup comes later, above the board.
engine::Button* BuildCornerButtons(engine::SceneObject* canvas) {
    // At 180 wide and 400 from the middle, each corner button covers 310 to 490 on its side.
    // BuildSpawnBox works out its greatest width from that inner edge at 310.
    engine::Button* open =
        UiKit::CreateIconButton(canvas, "StoreButton", UiKit::ButtonStyle::Primary, "IconShop", UiKit::BOTTOM,
                                {-CORNER_BUTTON_X, -85}, CORNER_BUTTON);
    // BuildMergeGameScene looks this dot up by its name to give it to the store panel, so the name
    // must stay the same in both places. It starts hidden.
    engine::RoundedRect* alert = UiKit::CreateShape(&open->GetSceneObject(), "StoreAlert", UiKit::TOP_RIGHT, {-4, 4},
                                                    {48, 48}, UiKit::WARNING, UiKit::PANEL, 24, false);
    alert->RaycastTarget = false;
    alert->GetSceneObject().SetActive(false);

    engine::Button* theme =
        UiKit::CreateIconButton(canvas, "ThemeButton", UiKit::ButtonStyle::Secondary, "IconMoon",
                                UiKit::BOTTOM, {CORNER_BUTTON_X, -85}, CORNER_BUTTON);
    auto* button = theme->GetSceneObject().AddComponent<ThemeButton>();
    // The button must have a child named Icon with an Image on it, because the lookup is used
    // without a test.
    button->icon = theme->GetSceneObject().Find("Icon")->GetComponent<engine::Image>();
    button->lightIcon = "IconSun";
    button->darkIcon = "IconMoon";
    // The listener keeps a Ref and tests it at each click, so a click does nothing once the
    // component is gone.
    engine::Ref<ThemeButton> themeRef(button);
    theme->OnClick.AddListener([themeRef] {
        if (themeRef) themeRef->ChangeState();
    });
    return open;
}

// Makes a child with an audio source and the PlaySfx that uses it. Both have play on awake
// switched off, so building the scene makes no sound. The pitch limits go to PlaySfx, the volume
// to the source.
PlaySfx* AddSound(engine::SceneObject* parent, const char* name, const char* clip, float minPitch,
                  float maxPitch, float volume) {
    engine::SceneObject* object = parent->CreateChild(name);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Load(clip));
    source->SetVolume(volume);
    source->SetPlayOnAwake(false);
    // The sound effects group is set only if an audio manager exists; otherwise the source keeps
    // its default output, and the scene can still be built.
    if (AudioManager::Exists())
        source->SetOutputGroup(AudioManager::Instance()->GetMixerGroup(AudioManager::MixerGroup::Sfx));
    auto* sfx = object->AddComponent<PlaySfx>();
    sfx->source = source;
    sfx->minPitch = minPitch;
    sfx->maxPitch = maxPitch;
    sfx->playOnAwake = false;
    return sfx;
}

// "Small" shrinks the board away while the game is minimised, "Big" brings it
// back, "LevelUp" gives it a happy nod. It runs on real time: minimising stops game time.
std::shared_ptr<engine::AnimatorController> BoardMotions() {
    auto c = std::make_shared<engine::AnimatorController>("Board");
    const Vector3 one{1, 1, 1};
    c->AddState("Big").Add(AnimTrack::Scale("", {{0, one}}));
    // Small ends at 0.6 and Grow starts at 0.6, so the board comes back without a jump once it has
    // finished shrinking.
    c->AddState("Small").Add(AnimTrack::Scale("", {{0, one}, {0.25f, {0.6f, 0.6f, 1}, Ease::InBack}}));
    c->AddState("Grow").Add(AnimTrack::Scale("", {{0, {0.6f, 0.6f, 1}}, {0.25f, one, Ease::OutBack}}));
    c->AddState("LevelUp").Add(AnimTrack::Scale(
        "", {{0, one}, {0.15f, {1.04f, 1.04f, 1}, Ease::OutQuad}, {0.45f, one, Ease::OutBack}}));
    // Small can interrupt any state, even a level-up nod halfway through. The way back always
    // passes through Grow, which moves on to Big by itself when its 0.25 s are over.
    c->AddAnyStateTransition("Small").WhenTrigger("Small");
    c->AddTransition("Small", "Grow").WhenTrigger("Big");
    c->AddTransition("LevelUp", "Big").AtExitTime();
    c->AddTransition("Grow", "Big").AtExitTime();
    // The nod starts only from Big, so a level-up cannot pull the board back to full size while it
    // is minimised.
    c->AddTransition("Big", "LevelUp").WhenTrigger("LevelUp");
    // A Big trigger that comes when the board is already big re-enters a state with one constant
    // key, so nothing visible happens.
    c->AddTransition("Big", "Big").WhenTrigger("Big");
    return c;
}

// Returns the value label, not the block, so that the caller can put its counter component
// straight on the text. The caption takes 6 to 56 of the block's height and the value 56 to 136,
// which just fits into 140.
engine::Text* AddStat(engine::SceneObject* panel, const char* name, const std::string& caption,
                      Vector2 anchor, Vector2 position) {
    engine::SceneObject* block = UiKit::CreateRect(panel, std::string(name) + "Block", anchor, position, {240, 140});
    UiKit::CreateLabel(block, "Caption", caption, UiKit::SMALL_SIZE, true, UiKit::TEXT, UiKit::TOP, {0, 6},
                       {240, 50});
    return UiKit::CreateLabel(block, name, "0", UiKit::HEADING_SIZE, true, UiKit::TEXT, UiKit::TOP, {0, 56},
                              {240, 80});
}

// Carries the two buttons whose listeners have to wait until the treatment panel and the settings
// popup are built. The restart button is not among them, as it gets its own component on the spot.
struct TopBar {
    engine::Button* Back = nullptr;
    engine::Button* Settings = nullptr;
};

TopBar BuildTopBar(engine::SceneObject* canvas) {
    TopBar bar;
    bar.Back = UiKit::CreateIconButton(canvas, "BackToRescueCentreButton", UiKit::ButtonStyle::Secondary,
                                       "IconRescueCentre", UiKit::TOP_LEFT, {40, 40}, 150);

    // Room for five characters ("10,0k") in larger text, and air before the settings button.
    engine::RoundedRect* coins = UiKit::CreateShape(canvas, "CoinsPill", UiKit::TOP, {-40, 55}, {400, 120},
                                                    UiKit::PANEL, UiKit::PANEL_BORDER, 60, true);
    coins->RaycastTarget = false;
    UiKit::CreatePicture(&coins->GetSceneObject(), "CoinIcon", "MergeCoin", {0, 0.5f}, {14, 0}, {92, 92});
    // The coin ends at 14 + 92 = 106 from the left, and the text begins at 400 - 24 - 270 = 106,
    // so the two meet without overlapping. A wider text box needs a wider pill.
    engine::Text* coinText = UiKit::CreateLabel(&coins->GetSceneObject(), "CoinsCounter", "0", UiKit::HEADING_SIZE,
                                                true, UiKit::TEXT, {1, 0.5f}, {-24, 0}, {270, 100});
    coinText->GetSceneObject().AddComponent<CoinsCounter>();

    // The restart button reaches from 40 to 190 from the right edge, so 214 leaves a gap of 24
    // between the two.
    bar.Settings = UiKit::CreateIconButton(canvas, "SettingsButton", UiKit::ButtonStyle::Secondary, "IconSettings",
                                           UiKit::TOP_RIGHT, {-214, 40}, 150);

    UiKit::CreateIconButton(canvas, "RestartButton", UiKit::ButtonStyle::Secondary, "IconRestart",
                            UiKit::TOP_RIGHT, {-40, 40}, 150)
        ->GetSceneObject()
        .AddComponent<RestartButton>();
    return bar;
}

// Score, best score and the experience level with its progress, in one row.
void BuildStats(engine::SceneObject* canvas, GameController* game) {
    // Across the 1000 units the score takes 10 to 250, the badge 262 to 412, the experience well
    // 424 to 736 and the best score 750 to 990. The gaps are only 12 to 14 wide, so widening one
    // part means moving the others.
    engine::RoundedRect* panel =
        UiKit::CreatePanel(canvas, "StatsPanel", UiKit::TOP, {0, STATS_TOP}, {1000, STATS_HEIGHT});
    panel->RaycastTarget = false;
    engine::SceneObject* stats = &panel->GetSceneObject();
    AddStat(stats, "ScoreCounter", engine::Tr("treatment.stats.score"), UiKit::TOP_LEFT, {10, 14})
        ->GetSceneObject()
        .AddComponent<ScoreCounter>();
    AddStat(stats, "TopScoreCounter", engine::Tr("treatment.stats.best"), UiKit::TOP_RIGHT, {-10, 14})
        ->GetSceneObject()
        .AddComponent<TopScoreCounter>();

    engine::SceneObject* badge = UiKit::CreateRect(stats, "LevelBadge", UiKit::TOP_LEFT, {262, 8}, {150, 150});
    UiKit::CreatePicture(badge, "Star", "IconStar", UiKit::CENTRE, {0, 0}, {150, 150});
    engine::Text* level = UiKit::CreateLabel(badge, "LevelText", "1", UiKit::HEADING_SIZE, true, UiKit::TEXT_ON_DARK,
                                             UiKit::CENTRE, {0, 8}, {130, 80});
    level->SetOutline(5, UiKit::TEXT);
    // The controller gets the label itself; the "1" above is just the text it starts with.
    game->levelText = level;

    // From the badge nearly to the best score: "Experiencia" in larger text.
    engine::RoundedRect* well =
        UiKit::CreateShape(stats, "ExperienceWell", UiKit::TOP_LEFT, {424, 20}, {312, 126},
                           UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 28, false);
    well->RaycastTarget = false;
    engine::SceneObject* row = &well->GetSceneObject();
    UiKit::CreateLabel(row, "ExperienceCaption", engine::Tr("treatment.stats.experience"), UiKit::SMALL_SIZE,
                       true, UiKit::TEXT, UiKit::TOP, {0, 6}, {302, 50});
    // The numbers lean towards the slash: the current value is aligned right and ends at 136, the
    // slash takes 141 to 171, and the maximum is aligned left from 176. They stay close to it
    // however many digits they have.
    engine::Text* xp = UiKit::CreateLabel(row, "ExperienceText", "0", UiKit::BODY_SIZE, true, UiKit::TEXT,
                                          UiKit::TOP_LEFT, {16, 58}, {120, 60});
    xp->Alignment = engine::TextAlignment::Right;
    UiKit::CreateLabel(row, "ExperienceSlash", "/", UiKit::BODY_SIZE, true, UiKit::TEXT, UiKit::TOP_LEFT,
                       {141, 58}, {30, 60});
    engine::Text* max = UiKit::CreateLabel(row, "MaxExperienceText", "40", UiKit::BODY_SIZE, true,
                                           UiKit::TEXT, UiKit::TOP_LEFT, {176, 58}, {120, 60});
    max->Alignment = engine::TextAlignment::Left;
    game->expirienceText = xp;
    game->maxExpirienceText = max;
}

// The spawn box: tapping it brings the next brick a second sooner; its ring
// fills as the countdown runs; "Board full" replaces it while no cell is free.
void BuildSpawnBox(engine::SceneObject* canvas, GameController* game) {
    engine::SceneObject* holder = UiKit::CreateRect(canvas, "SpawnBox", UiKit::BOTTOM, {0, -50}, {570, 250});
    // The button spans 20 to 240 and the ring 0 to 260, so both are centred on 130 and the ring
    // stands out by 20 all round. Change the sizes and offsets together.
    engine::Button* box = UiKit::CreateIconButton(holder, "BoxButton", UiKit::ButtonStyle::Primary, "BoxDefault",
                                                  {0, 0.5f}, {20, 0}, 220);
    engine::Image* gauge = UiKit::CreatePicture(holder, "Gauge", "GaugeRing", {0, 0.5f}, {0, 0}, {260, 260});
    gauge->FillMethod = engine::FillMethod::Radial360;
    // The ring is created after the button but has to lie behind it, so it is moved to the front
    // of the sibling list.
    gauge->GetSceneObject().SetAsFirstSibling();
    game->boxButton = box;
    game->boxImage = gauge;

    // The countdown's panel holds the digit; the warning pill replaces it while the board is full.
    engine::RoundedRect* countdown = UiKit::CreatePanel(holder, "Countdown", {1, 0.5f}, {-10, 0}, {280, 200});
    // Neither the panel nor the pill takes touches: only the box button in this holder is meant to
    // be tapped.
    countdown->RaycastTarget = false;
    engine::Text* caption =
        UiKit::CreateLabel(&countdown->GetSceneObject(), "NextCaption", engine::Tr("treatment.spawn.next"),
                           UiKit::SMALL_SIZE, true, UiKit::TEXT, UiKit::TOP, {0, 16}, {260, 50});
    engine::Text* digit = UiKit::CreateLabel(&countdown->GetSceneObject(), "BoxTimer", "3", UiKit::TITLE_SIZE, true,
                                             UiKit::TEXT, UiKit::TOP, {0, 66}, {260, 120});
    game->boxTimer = digit;

    engine::RoundedRect* full = UiKit::CreateShape(holder, "BoardFull", {1, 0.5f}, {-10, 0}, {296, 150}, UiKit::WARNING,
                                                   UiKit::PANEL_BORDER, 65, true);
    full->RaycastTarget = false;
    // One line, in larger text too: the pill has no room for a second.
    engine::Text* fullText =
        UiKit::CreateLabel(&full->GetSceneObject(), "BoardFullText", engine::Tr("treatment.spawn.full"), 40,
                           true, UiKit::TEXT_ON_DARK);
    UiKit::OutlineOnColour(fullText);
    // The pill starts hidden over the same right-hand spot as the countdown. The controller gets
    // its object, not its text, so that the whole pill can be shown or hidden.
    full->GetSceneObject().SetActive(false);
    game->fullText = &full->GetSceneObject();

    // Wider, and the whole box with them, where the language's words are longer
    // than the panel and the pill hold (the text size cannot change while the
    // puzzle is shown), up to a gap short of the light and dark switch.
    constexpr float WIDEST = 2 * (CORNER_BUTTON_X - CORNER_BUTTON / 2 - 10) - 274;
    // WIDEST comes to 2 * (400 - 90 - 10) - 274 = 326. A caption that needs 310 with its gaps gets
    // 310, one that needs 200 gets 280, and one that needs 400 is held at 326.
    const float panelWidth = std::clamp(caption->PreferredSize().x + 2 * UiKit::GAP, 280.0f, WIDEST);
    // std::clamp needs its lower limit to be no greater than its upper one. WIDEST must therefore
    // stay at 296 or more, which means CORNER_BUTTON_X must not drop below 385 with the present
    // button size.
    const float pillWidth = std::clamp(fullText->PreferredSize().x + 2 * UiKit::GAP, 296.0f, WIDEST);
    countdown->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = panelWidth;
    // The caption and digit keep 10 units free on either side, as they do at the starting widths
    // of 260 in 280.
    caption->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = panelWidth - 20;
    digit->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = panelWidth - 20;
    full->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = pillWidth;
    // The 274 is the ring's 260, the 10 kept free at the right and a gap of 4. The holder thus
    // runs from 570 with the smallest pill to 600 at the limit, where it ends 10 short of the
    // corner buttons.
    holder->GetComponent<engine::UiRect>()->SizeDelta.x = 274 + std::max(panelWidth, pillWidth);
}

// One line under the coins the first time the puzzle's coins show, saying what they are for.
void BuildCoinsTip(engine::SceneObject* canvas) {
    // Two lines, or three in larger text, with air above and below them.
    engine::RoundedRect* tip = UiKit::CreateShape(canvas, "CoinsTip", UiKit::TOP, {0, STATS_TOP - 30}, {860, 250}, UiKit::PANEL,
                                                  UiKit::PRIMARY, 40, true);
    tip->RaycastTarget = false;
    engine::Text* text =
        UiKit::CreateLabel(&tip->GetSceneObject(), "Text", engine::Tr("treatment.coinsTip"), UiKit::BODY_SIZE,
                           true, UiKit::TEXT, UiKit::CENTRE, {0, 0}, {820, 234});
    // Wrapping is needed because the sentence is longer than one line of the 820 wide box.
    text->Wrap = true;
    text->RaycastTarget = false;
    tip->GetSceneObject().SetActive(false);
    // The component sits on the canvas and not on the tip, so hiding the tip does not switch off
    // the object that carries it.
    auto* component = canvas->AddComponent<MergeCoinsTip>();
    component->Tip = &tip->GetSceneObject();
}

void BuildNewItemPreview(engine::SceneObject* canvas) {
    // Two layers: the holder stays active and carries the component, while the panel inside it is
    // what gets shown and hidden.
    engine::SceneObject* holder = UiKit::CreateFill(canvas, "NewItemPreview");
    auto* catcher = holder->AddComponent<engine::Image>();
    // Fully transparent and closed to touches, so the holder neither tints the board nor blocks it
    // while no preview is up.
    catcher->Color = {0, 0, 0, 0};
    catcher->RaycastTarget = false;
    engine::SceneObject* content = UiKit::CreateFill(holder, "NewItemPanel");
    UiKit::CreateBackdrop(content, "NewItemBackdrop")->RaycastTarget = false;
    UiKit::PopupFrame frame =
        UiKit::CreatePopupFrame(content, "NewItemWindow", engine::Tr("treatment.newItem.title"), {760, 760});
    engine::Image* icon = UiKit::CreatePicture(frame.Body, "NewItemIcon", "Bandage", UiKit::TOP, {0, 30}, {360, 360});
    engine::Text* title = UiKit::CreateLabel(frame.Body, "NewItemTitle", "", UiKit::HEADING_SIZE, true, UiKit::TEXT,
                                             UiKit::TOP, {0, 410}, {680, 90});
    UiKit::CreateLabel(frame.Body, "NewItemHint", engine::Tr("treatment.newItem.hint"), UiKit::SMALL_SIZE,
                       false, UiKit::TEXT, UiKit::TOP, {0, 500}, {680, 60});
    // Taking it away is a tap anywhere on the preview.
    UiKit::OnBack(content, holder);
    content->SetActive(false);
    auto* preview = holder->AddComponent<NewItemPreview>();
    preview->panel = content;
    preview->icon = icon;
    preview->title = title;
    preview->window = frame.Window->GetComponent<engine::UiRect>();
    preview->showDelay = 0.6f;
}

} // namespace

void BuildMergeGameScene(engine::Scene& scene) {
    engine::SceneObject* canvas = UiKit::CreateCanvas(scene, "MergeGameCanvas", 0);
    // The puzzle brings its own listener while the boot scene's is off.
    canvas->AddComponent<engine::AudioListener>();
    // The screen's background is the camera's clear colour, in the theme's colour.
    engine::SceneObject* cameraObject = scene.CreateObject("MergeCamera");
    cameraObject->AddComponent<engine::Transform>();
    cameraObject->AddComponent<engine::Camera>()->BackgroundColor = UiKit::SKY;
    cameraObject->AddComponent<SetCameraColor>();
    // The corner radius is half of the height, which makes the ends fully round. The shape is
    // pushed 900 below the lower edge, so 1000 of its 1900 units rise into view as a hill.
    engine::RoundedRect* hill = UiKit::CreateShape(canvas, "Hill", UiKit::BOTTOM, {0, 900}, {2400, 1900},
                                                   UiKit::GRASS_LIGHT, UiKit::GRASS_DARK, 950, false);
    hill->RaycastTarget = false;
    Themed(hill, ColorType::Sprite, 0);

    engine::RoundedRect* frame = UiKit::CreatePanel(canvas, "BoardFrame", UiKit::TOP, {0, BOARD_TOP},
                                                    {BOARD_SIDE, BOARD_SIDE});
    frame->RaycastTarget = false;
    Themed(frame, ColorType::Field);
    engine::SceneObject* field = UiKit::CreateFill(&frame->GetSceneObject(), "Field", FIELD_INSET);
    // The animator sits on the frame, so the field and the cells inside it shrink and grow with
    // it.
    auto* boardAnimator = frame->GetSceneObject().AddComponent<engine::Animator>(BoardMotions());
    boardAnimator->SetUnscaledTime(true);

    // The controller's object is created last among the board's settings so
    // that it wakes with all of them set.
    engine::SceneObject* sounds = canvas->CreateChild("MergeSounds");
    engine::SceneObject* gameObject = canvas->CreateChild(GAME_ID);
    // The controller is made before the statistics, the spawn box and the treatment panel, because
    // those builders take this pointer and write their labels and images into it.
    auto* game = gameObject->AddComponent<GameController>();
    game->fieldTransform = field->GetComponent<engine::UiRect>();
    game->fieldAnimation = boardAnimator;
    // The controller gets templates here, not finished objects: cells, bricks and bursts are made
    // from them later.
    game->emptyBrickTemplate = MergeBoardParts::EmptyCell();
    game->brickTemplate = MergeBoardParts::Brick();
    game->openEffect = MergeBoardParts::OpenBurst();
    game->mergeEffect = MergeBoardParts::MergeBurst();
    game->RandomIconProbability = 0.1f;
    // The three sounds differ in volume and pitch range; landing is the quietest at 0.4 and varies
    // most, from 0.85 to 1.15.
    game->clickSfx = AddSound(sounds, "ClickSfx", "PopupOpen", 0.95f, 1.1f, 0.6f);
    game->landingSfx = AddSound(sounds, "LandingSfx", "ButtonTap05", 0.85f, 1.15f, 0.4f);
    game->mergingSfx = AddSound(sounds, "MergingSfx", "Coins", 1.0f, 1.25f, 0.6f);

    // The treatment's area is created early, below the later parts, and filled only by BuildPanel,
    // which puts the popups on the canvas above them.
    engine::SceneObject* treatment =
        UiKit::CreateRect(canvas, "Treatment", UiKit::TOP, {0, TREATMENT_TOP}, {1000, 250});
    BuildStats(canvas, game);
    BuildSpawnBox(canvas, game);
    engine::Button* storeButton = BuildCornerButtons(canvas);
    BuildNewItemPreview(canvas);
    // The treatment's popups come above the board and the new-item preview.
    TopBar bar = BuildTopBar(canvas);
    PanelMergeGame* panel = MergeTreatmentParts::BuildPanel(canvas, treatment, game);
    // These lookups go by object name and skip a part that is not found. A renamed panel therefore
    // raises no error; it just stops following the theme and keeps the colour it was built with.
    for (const char* name : {"StatsPanel", "CoinsPill", "SpawnBox/Countdown"})
        if (auto* shape = canvas->Find(name)) Themed(shape->GetComponent<engine::RoundedRect>(), ColorType::Label, 0);
    // The wells take index 1 so that they stand out from the panels they lie in, which use index
    // 0. The animal's well takes its colour from the sprite set, like the hill, and the experience
    // well from the label set.
    for (const char* name : {"StatsPanel/ExperienceWell", "Treatment/TreatmentPanel/AnimalHolder/AnimalWell"})
        if (auto* shape = canvas->Find(name)) Themed(shape->GetComponent<engine::RoundedRect>(),
                                                     std::string_view(name).ends_with("AnimalWell") ? ColorType::Sprite
                                                                                                    : ColorType::Label,
                                                     1);
    if (auto* shape = treatment->Find("TreatmentPanel")) Themed(shape->GetComponent<engine::RoundedRect>(), ColorType::Label, 0);
    // This has to come after the top bar and the treatment panel are built, or their texts would
    // not be found. The board frame, the new-item preview, the store and the settings are not
    // passed through here.
    for (const char* name : {"StatsPanel", "CoinsPill", "SpawnBox", "Treatment"})
        if (auto* part = canvas->Find(name)) ThemeTexts(part);
    StorePanel* store = MergeStoreParts::BuildStore(canvas);
    // Connects the dot made by BuildCornerButtons with the panel that was built later.
    store->alertIcon = storeButton->GetSceneObject().Find("StoreAlert");
    engine::Ref<StorePanel> storeRef(store);
    // The store button was created long before its popup, so its listener is added here, where
    // there is a panel to refer to.
    storeButton->OnClick.AddListener([storeRef] {
        if (storeRef) storeRef->ShowStore(true);
    });
    PopupMergeSettings* settings = MergeTreatmentParts::BuildSettings(canvas);
    // As with the store, the listeners hold a Ref and test it, so a late click on a removed panel
    // is ignored.
    engine::Ref<PanelMergeGame> panelRef(panel);
    bar.Back->OnClick.AddListener([panelRef] {
        if (panelRef) panelRef->OnGoToRescueCentre();
    });
    // Going back from the screen is tied to the Back button's object, so leaving by either way
    // should keep to the one listener above.
    UiKit::OnBack(canvas, &bar.Back->GetSceneObject());
    engine::Ref<PopupMergeSettings> settingsRef(settings);
    bar.Settings->OnClick.AddListener([settingsRef] {
        if (settingsRef) settingsRef->OnSettingsButtonPressed();
    });

    // Created after the store and settings popups, so the tip lies above them and above the stats
    // it partly covers, from 454 to 704.
    BuildCoinsTip(canvas);
    // The first treatment's guide hand, over everything else.
    engine::Ref<GuideHand> hand(GuideHandPart::Create<GuideHand>(canvas, "TreatmentGuideHand"));
    // The guide reads the game and the panel through plain pointers but reaches the hand only
    // through the three callbacks below, so it does not depend on how the hand is drawn.
    auto* guide = canvas->AddComponent<MergeGuideHand>();
    guide->Game = game;
    guide->Panel = panel;
    // Each callback copies the Ref and tests it before use, so the guide may still call it after
    // the hand has gone. The points are passed on unchanged and must be in screen coordinates.
    guide->ShowGesture = [hand](Vector2 from, Vector2 to) {
        if (hand) hand->ShowGestureOnScreen(from, to, 0);
    };
    guide->MoveGesture = [hand](Vector2 from, Vector2 to) {
        if (hand) hand->MoveGestureOnScreen(from, to);
    };
    guide->StopGesture = [hand] {
        if (hand) hand->Stop();
    };
}

} // namespace wildmend
