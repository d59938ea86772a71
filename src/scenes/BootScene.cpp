#include "scenes/BootScene.h"

#include "animals/AnimalManager.h"
#include "audio/AudioSetup.h"
#include "audio/GuiSound.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"
#include "flow/Initializer.h"
#include "flow/InputManager.h"
#include "flow/InputModule.h"
#include "flow/ScreenManager.h"
#include "map/CameraController.h"
#include "map/MapController.h"
#include "match3/CoinService.h"
#include "match3/Match3Manager.h"
#include "persistence/ResourceManager.h"
#include "scenes/GuideHandPart.h"
#include "scenes/OfferGate.h"
#include "scenes/ShopDialogs.h"
#include "scenes/UiKit.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

namespace {

// Above every screen's canvases and the shop; nothing may draw over the cover.
constexpr int FADE_SORT_ORDER = 32000;
// The boot scene's own interface (the shop dialogs): above the screens.
constexpr int GUI_SORT_ORDER = 1000;

constexpr float FADE_OUT_SECONDS = 0.4f;
constexpr float FADE_IN_SECONDS = 0.5f;

engine::SceneObject* BuildFadePanel(engine::Scene& scene) {
    engine::SceneObject* canvas = UiKit::CreateCanvas(scene, "FadeCanvas", FADE_SORT_ORDER);
    // Bleeds past the layout so it also covers the bars of other screen shapes;
    // while shown it catches every touch, so nothing is pressed behind the cover.
    engine::SceneObject* panel = UiKit::CreateFill(canvas, "FadePanel", -UiKit::BLEED);
    panel->AddComponent<engine::Image>()->Color = engine::Color::black;
    // ...and every back press (the screen manager keeps it in step with the cover).
    panel->AddComponent<engine::BackHandler>();
    return panel;
}

void AddManagers(engine::Scene& scene, engine::SceneObject* fadePanel) {
    // Each manager on its own root: the persistent ones move their root out of
    // the boot scene when they wake. The sound manager comes first so that it
    // is ready before the others make their first sounds.
    AudioSetup::AddTo(*scene.CreateObject("AudioManager"));
    auto* game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    game->LevelAnimalSink = [](std::shared_ptr<AnimalData> animal) {
        Match3Manager::CurrentAnimal = std::move(animal);
    };

    auto* screen = scene.CreateObject("ScreenManager")->AddComponent<ScreenManager>();
    screen->SetFadePanel(fadePanel);
    screen->SetFadeDurations(FADE_IN_SECONDS, FADE_OUT_SECONDS);
    screen->SetScreenColour(engine::Color::black);
    // The first frames are covered until the main menu has loaded and fades in.
    screen->SetBlackOnStart(true);

    scene.CreateObject("GuiManager")->AddComponent<GuiManager>();
    scene.CreateObject("InputModule")->AddComponent<InputModule>();
    scene.CreateObject("InputManager")->AddComponent<InputManager>()->MapCamera = []() -> MapCameraInput* {
        GameManager* game = GameManager::Instance();
        MapController* map = game ? game->Map.Get() : nullptr;
        return map ? map->Camera.Get() : nullptr;
    };
    scene.CreateObject("Initializer")->AddComponent<Initializer>();
    scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    scene.CreateObject("AnimalManager")->AddComponent<AnimalManager>();
    scene.CreateObject("CoinService")->AddComponent<CoinService>();
}

} // namespace

void BuildBootScene(engine::Scene& scene) {
    // A boot starts on the title: no level is pending and no map view is
    // remembered. The animals and the vehicle's job are the save's (DataManager::Load).
    Match3Manager::CurrentAnimal.reset();
    Match3Manager::ChosenLevel = -1;
    CameraController::ForgetView();
    engine::SceneObject* fadePanel = BuildFadePanel(scene);
    engine::SceneObject* gui = UiKit::CreateCanvas(scene, "GuiRoot", GUI_SORT_ORDER);
    AddManagers(scene, fadePanel);

    auto* shop = scene.CreateObject("FakeShopManager")->AddComponent<FakeShopManager>();
    shop->Configure(ShopDialogs::Build(gui, *shop));
    shop->PlayGuiSound = [](AudioIdentifier id) { wildmend::PlayGuiSound(id); };
    shop->IsPlayerReading = PlayerIsReading;
    // The assist's hand, over every screen and the shop's dialogs.
    GuideHandPart::Create<GuideHand>(gui, "AssistHand");
}

} // namespace wildmend
