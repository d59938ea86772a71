/*
 * Builds the title screen: the pictures and name, the breathing play button, the shop button and
 * the options window behind a toggle. BuildCanvas makes it as one canvas, and BuildOptions adds
 * the window and the Panel that ties the toggle, the close button and the veil together. Choosing
 * another language destroys that canvas and calls BuildCanvas again with the options open, so
 * nothing built here outlives a change of language. For this reason the click handlers hold
 * guarded references or look up the shared managers when they run, instead of keeping plain
 * pointers to widgets.
 */
#include "scenes/MainMenuScene.h"

#include "audio/GuiSound.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "flow/AccessibilityToggles.h"
#include "flow/AudioToggles.h"
#include "flow/LanguageChoice.h"
#include "flow/OpenUrlButton.h"
#include "flow/Panel.h"
#include "flow/PanelMainMenu.h"
#include "flow/QuitButton.h"
#include "scenes/ShopDialogs.h"
#include "scenes/UiKit.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

namespace {

constexpr const char* WEBSITE = "https://example.com/wildmend";
// The height follows from the body's contents: five switch rows start 194 apart from 30 to 806,
// then three buttons of 140 start 164 apart from 1024, the last ending at 1492. A further row
// means moving what lies below it and raising this height.
constexpr engine::Vector2 OPTIONS_SIZE{1000, 1658};

void BuildTitle(engine::SceneObject* canvas) {
    // Made first so that the badge, the name and the ribbon lie over it.
    engine::Image* background = UiKit::CreatePicture(canvas, "TitleBackground", "TitleBackground",
                                                     UiKit::CENTRE, {0, 0}, {1080, 1920});
    // The picture is stretched to the full rectangle, so no bare strip is left if its own
    // proportions differ.
    background->PreserveAspect = false;

    UiKit::CreatePicture(canvas, "TitleBadge", "TitleBadge", UiKit::TOP, {0, 190}, {400, 400});

    engine::Text* name = UiKit::CreateLabel(canvas, "GameTitle", engine::Tr("title.name"), 138, true, UiKit::TEXT_ON_DARK,
                                            UiKit::TOP, {0, 590}, {1040, 220});
    name->SetOutline(12, UiKit::TEXT);

    engine::RoundedRect* ribbon = UiKit::CreateShape(canvas, "Tagline", UiKit::TOP, {0, 800}, {620, 92},
                                                     UiKit::PANEL, UiKit::PANEL_BORDER, 46, true);
    ribbon->RaycastTarget = false;
    UiKit::CreateLabel(&ribbon->GetSceneObject(), "Text", engine::Tr("title.tagline"), UiKit::BODY_SIZE, true,
                       UiKit::TEXT);
}

// Declared ahead because the two functions need each other: BuildCanvas calls BuildOptions, whose
// language handler calls BuildCanvas.
void BuildCanvas(engine::Scene& scene, bool optionsOpen);

// The panel of the options; open shows it at once (built again in another language).
void BuildOptions(engine::SceneObject* canvas, engine::Toggle* optionsToggle, bool open) {
    // Everything the toggle shows and hides: the veil and the window.
    engine::SceneObject* content = UiKit::CreateFill(canvas, "OptionsPanel");
    engine::Image* backdrop = UiKit::CreateBackdrop(content, "OptionsBackdrop");
    auto* backdropButton = backdrop->GetSceneObject().AddComponent<engine::Button>();

    UiKit::PopupFrame frame =
        UiKit::CreatePopupFrame(content, "OptionsWindow", engine::Tr("title.options.heading"), OPTIONS_SIZE, "OptionsClose");
    engine::Toggle* sound =
        UiKit::CreateSwitchRow(frame.Body, "SoundToggle", engine::Tr("title.options.sound"), "IconSoundOn", "IconSoundOff", 30, OPTIONS_SIZE.x - 96);
    engine::Toggle* music =
        UiKit::CreateSwitchRow(frame.Body, "MusicToggle", engine::Tr("title.options.music"), "IconMusicOn", "IconMusicOff", 224, OPTIONS_SIZE.x - 96);
    auto* audio = frame.Window->AddComponent<AudioToggles>();
    audio->SoundToggle = sound;
    audio->MusicToggle = music;
    // A tick while on, a crossed-out ring while off: the state shows by shape.
    engine::Toggle* largerText = UiKit::CreateSwitchRow(frame.Body, "LargerTextToggle", engine::Tr("title.options.largerText"), "IconCheck",
                                                        "", 418, OPTIONS_SIZE.x - 96);
    engine::Toggle* reducedMotion = UiKit::CreateSwitchRow(frame.Body, "ReducedMotionToggle",
                                                           engine::Tr("title.options.reducedMotion"),
                                                           "IconCheck", "", 612, OPTIONS_SIZE.x - 96);
    // A tap anywhere plays the suggested step, for players who cannot drag or aim.
    engine::Toggle* assist =
        UiKit::CreateSwitchRow(frame.Body, "AssistToggle", engine::Tr("title.options.assist"), "IconCheck", "", 806, OPTIONS_SIZE.x - 96);
    auto* comfort = frame.Window->AddComponent<AccessibilityToggles>();
    comfort->LargerTextToggle = largerText;
    comfort->ReducedMotionToggle = reducedMotion;
    comfort->AssistToggle = assist;

    const engine::Vector2 wide{OPTIONS_SIZE.x - 96, 140};
    // Each tap speaks the next language; the title is built again in it.
    engine::Language& language = engine::Language::Current();
    engine::Button* languageButton = UiKit::CreateButton(
        frame.Body, "LanguageButton", UiKit::ButtonStyle::Secondary,
        engine::TrFormat("title.options.language", {language.NameOf(language.Code())}), "IconLanguage", UiKit::TOP,
        {0, 1024}, wide);
    auto* choice = frame.Window->AddComponent<LanguageChoice>();
    choice->Button = languageButton;
    // Fetched now, since the handler needs the scene after it has destroyed the canvas it would
    // otherwise ask.
    engine::Scene* scene = canvas->GetScene();
    engine::Ref<engine::SceneObject> canvasRef(canvas);
    // The button that was tapped and the LanguageChoice itself hang under the canvas destroyed
    // here, so the handler works from its own captures. It does nothing if the canvas is already
    // gone. Passing true keeps the player in the options, where the change was made.
    choice->OnChanged = [scene, canvasRef] {
        if (!scene || !canvasRef) return;
        engine::Destroy(canvasRef.Get());
        BuildCanvas(*scene, true);
        // The shop's dialogs are not part of BuildCanvas, so they need a rebuild of their own to
        // change language.
        if (FakeShopManager::Exists()) ShopDialogs::Rebuild(*FakeShopManager::Instance());
    };

    engine::Button* link = UiKit::CreateButton(frame.Body, "LinkButton", UiKit::ButtonStyle::Secondary,
                                               engine::Tr("title.options.website"), "IconLink", UiKit::TOP,
                                               {0, 1188}, wide);
    link->GetSceneObject().AddComponent<OpenUrlButton>()->url = WEBSITE;
    engine::Button* quit = UiKit::CreateButton(frame.Body, "QuitButton", UiKit::ButtonStyle::Secondary,
                                               engine::Tr("title.options.quit"), "IconQuit", UiKit::TOP,
                                               {0, 1352}, wide);
    quit->GetSceneObject().AddComponent<QuitButton>();

    // Panel sits on the canvas and not on the content, because the content is switched off while
    // the options are closed.
    auto* panel = canvas->AddComponent<Panel>();
    panel->showToggle = optionsToggle;
    panel->hideButtons = {frame.Close, backdropButton};
    panel->content = content;
    // The content and the toggle must start in the same state. The listener with the sound and the
    // scale-up is added after this, so a window that is built open appears at full size and in
    // silence.
    content->SetActive(open);
    optionsToggle->SetIsOn(open, false);

    // Opens with a quick scale-up and a small bounce; closes at once.
    engine::Ref<engine::UiRect> window(frame.Window->GetComponent<engine::UiRect>());
    optionsToggle->OnValueChanged.AddListener([window](bool open) {
        PlayGuiSound(open ? AudioIdentifier::ButtonTap02 : AudioIdentifier::ButtonTap03);
        if (open && window)
            engine::Tween::Scale(window.Get(), engine::Vector3::one,
                                 engine::AnimatorPresets::POPUP_OPEN_SECONDS)
                .SetFrom({0.7f, 0.7f, 1.0f})
                .SetEase(engine::Ease::OutBack);
    });
}

void BuildCanvas(engine::Scene& scene, bool optionsOpen) {
    // Lives until the function returns, so the whole canvas, the options included, is built within
    // it.
    engine::ConstructionScope construction;
    engine::SceneObject* canvas = UiKit::CreateCanvas(scene, "MainMenuCanvas", 0);
    BuildTitle(canvas);
    // The first screen: back from here, with nothing open over it, leaves the game.
    UiKit::OnBack(canvas, [] {
        if (auto* engine = engine::Engine::Current()) engine->RequestQuit();
    });

    auto* menu = canvas->AddComponent<PanelMainMenu>();
    // The button breathes gently to say where to start, three breaths and then
    // rests (a title that never stops moving keeps a phone drawing in a
    // pocket); the holder breathes, so the button's own dip when pressed is left alone.
    constexpr engine::Vector2 PLAY_SIZE{640, 200};
    constexpr int PLAY_BREATH_HALVES = 6; // even: it ends at its own size
    // The pivot is the centre so that the breath grows evenly to every side. With a height of 200
    // the centre goes to 420 + 100 = 520 above the screen's bottom, which leaves the lower edge at
    // 420.
    engine::SceneObject* holder = UiKit::CreateRect(canvas, "PlayHolder", UiKit::BOTTOM, UiKit::CENTRE,
                                                    {0, -420 - PLAY_SIZE.y * 0.5f}, PLAY_SIZE);
    // Six halves of 0.9 seconds make 5.4 seconds of movement; an odd count would leave the holder
    // at 1.05.
    engine::Tween::Scale(holder->GetComponent<engine::UiRect>(), {1.05f, 1.05f, 1.0f}, 0.9f)
        .SetFrom(engine::Vector3::one)
        .SetEase(engine::Ease::InOutSine)
        .SetLoopCount(PLAY_BREATH_HALVES)
        .SetPingPong(true);
    engine::Button* play = UiKit::CreateButton(holder, "PlayButton", UiKit::ButtonStyle::Primary,
                                               engine::Tr("title.play"),
                                               "IconPlay", UiKit::CENTRE, {0, 0}, PLAY_SIZE, 80);
    engine::Ref<PanelMainMenu> menuRef(menu);
    play->OnClick.AddListener([menuRef] {
        if (menuRef) menuRef->OnPlayGame();
    });

    engine::Button* shop = UiKit::CreateIconButton(canvas, "ShopButton", UiKit::ButtonStyle::Primary,
                                                   "IconShop", UiKit::TOP_LEFT, {40, 40}, 150);
    // The manager is looked up at the tap, not when the title is built, so it may appear or go in
    // between. The sound plays either way.
    shop->OnClick.AddListener([] {
        PlayGuiSound(AudioIdentifier::ButtonTap01);
        if (FakeShopManager::Exists()) FakeShopManager::Instance()->ShowFakeShopPanel(true);
    });

    engine::Toggle* options =
        UiKit::CreateIconToggle(canvas, "OptionsToggle", UiKit::ButtonStyle::Secondary, "IconSettings",
                                "IconSettings", false, UiKit::TOP_RIGHT, {-40, 40}, 150);
    // Comes last: it needs the toggle, and its veil has to lie over the buttons made before it.
    BuildOptions(canvas, options, optionsOpen);
}

} // namespace

// The title starts with the options closed; they are built open when the language changes.
void BuildMainMenuScene(engine::Scene& scene) { BuildCanvas(scene, false); }

} // namespace wildmend
