/*
 * Runs the real flow managers against scenes that contain only probes, so that a test can read the
 * order of events as plain strings. FlowWorld registers the scene builders; a test then calls
 * Boot, raises request events and steps frames, while builders and probes append lines through
 * Note. The journal, the event hub and the managers are shared by the whole process, so only one
 * world may exist at a time. The constructor clears what an earlier world left behind, and the
 * destructor takes the engine down before emptying the journal.
 */
#pragma once
// A small engine with a boot scene of the flow managers and five screen scenes
// that write what happens into one list: scene loads and unloads, fade
// completions and screen events, each with the state and the listener then.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioSetup.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"
#include "flow/ScreenManager.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "shop/FakeShopManager.h"

namespace wildmend::test {

using GameState = GameManager::GameState;

// One list for the whole program, created on first use. It outlives each world, which is why both
// ends of a world's life clear it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Without an audio manager or a listener the suffix is empty, so journal lines then hold only the
// event.
inline std::string Listener() {
    if (!AudioManager::Exists()) return "";
    engine::AudioListener* listener = AudioManager::Instance()->GetAudioListener();
    if (!listener) return "";
    return listener->Enabled() ? " [ears on]" : " [ears off]";
}

// The listener's state is read at the moment of the call, so a line shows whether a switch came
// before or after that event.
inline void Note(const std::string& what) {
    Journal().push_back(what + Listener());
}

// Unloading a screen destroys this.
class SceneProbe : public engine::Component {
public:
    // Set by the scene's builder right after the component is added, and read only on destruction.
    std::string SceneName;

protected:
    // Taking the engine down destroys the loaded scenes as well; the check keeps those from being
    // noted as screen changes.
    void OnDestroy() override {
        if (!engine::Engine::Current()->IsQuitting()) Note("unload " + SceneName);
    }
};

// Registered before any handler of the game managers, so it hears each event first.
class EventProbe : public engine::Component {
protected:
    void Awake() override {
        auto& events = Events::Instance();
        events.AddListener<FadeOutCompleteEvent>(this, &EventProbe::OnFadeOut, false);
        events.AddListener<FadeInCompleteEvent>(this, &EventProbe::OnFadeIn, false);
        events.AddListener<GoToMapEvent>(this, &EventProbe::OnGoToMap, false);
    }

private:
    void OnFadeOut(const FadeOutCompleteEvent&) { Note("FadeOutComplete"); }
    void OnFadeIn(const FadeInCompleteEvent&) { Note("FadeInComplete"); }
    void OnGoToMap(const GoToMapEvent&) { Note("GoToMapEvent"); }
};

struct FlowWorldOptions {
    bool WithAudio = true;
    bool WithShop = false;
    // When false the panel object still exists and is handed to the ScreenManager, but it has no
    // Image to fade.
    bool WithFadePanel = true;
    // Used for the fade out and the fade in alike.
    float FadeSeconds = 1.0f;
};

class FlowWorld {
public:
    // Sixty steps make one second, so Seconds(0.5) runs 30 frames and results do not depend on the
    // machine's speed.
    static constexpr double FRAME = 1.0 / 60.0;

    explicit FlowWorld(FlowWorldOptions options = {}) : _options(options) {
        Journal().clear();
        // An engine that quits leaves its handlers registered, so they have to go before this
        // world's managers add theirs; otherwise events would reach destroyed objects.
        Events::Instance().ResetForTests();
        engine = std::make_unique<engine::Engine>();
        // Gives every run the same starting time.
        engine->SetClock(std::make_unique<engine::SteppedWallClock>(1798761600.0));
        // Only registers the builder; it runs when Boot loads the scene. It captures this world,
        // which therefore has to outlive the engine.
        engine->Scenes().Register("Boot", [this](engine::Scene& scene) { BuildBoot(scene); });
        for (const char* name : {"MainMenu", "Map", "GameScene", "RescueCentre", "MergeGame"}) {
            // The builder runs later and once for each load, so it keeps its own copy of the name.
            std::string sceneName = name;
            engine->Scenes().Register(sceneName, [sceneName](engine::Scene& scene) {
                // Noted while the scene is being built, so before anything that reacts to the
                // finished load.
                Note("load " + sceneName);
                scene.CreateObject("Probe")->AddComponent<SceneProbe>()->SceneName = sceneName;
            });
        }
    }
    ~FlowWorld() {
        // Explicit, because members would otherwise go in reverse order and levelAnimals, which
        // the sink writes to, would be gone before the engine. The journal is cleared last to drop
        // lines written during the teardown.
        engine.reset();
        Journal().clear();
    }

    // Loads the boot scene and runs until the main menu is shown.
    void Boot() {
        engine->Scenes().LoadSceneAdditive("Boot");
        Step(1);
        RunUntilSettled();
    }

    void Step(int frames = 1) { engine->StepFrames(frames, FRAME); }
    void Seconds(double seconds) { engine->StepSeconds(seconds, FRAME); }
    // Steps until no change of screen runs (at most a minute of frames).
    void RunUntilSettled() {
        // The intro and manager states count as unsettled because boot passes through them before
        // the menu. At the limit of 3600 frames the loop simply ends, so callers check the state
        // they expect.
        for (int i = 0; i < 3600 && (!Game() || Game()->IsChangingState() ||
                                     Game()->CurrentGameState() == GameState::GameManager ||
                                     Game()->CurrentGameState() == GameState::IntroScreen);
             ++i)
            Step();
    }

    // Null until the boot scene has created the manager, which the loop above allows for.
    GameManager* Game() const { return GameManager::Instance(); }
    ScreenManager* Screen() const { return ScreenManager::Instance(); }
    std::vector<std::string> Loaded() const { return engine->Scenes().LoadedSceneNames(); }
    // Handlers have run by the time this returns, so a test can check the managers' state before
    // stepping a frame.
    template <class T> void Raise(std::shared_ptr<T> e) { Events::Instance().Raise(std::move(e)); }

    std::unique_ptr<engine::Engine> engine;
    // Stays null unless the world is built with the shop.
    engine::SceneObject* shopDialog = nullptr;
    // Each hand-over in order, null ones included, so both the number and the order of calls can
    // be checked.
    std::vector<std::shared_ptr<AnimalData>> levelAnimals;

private:
    // The order matters: the event probe comes first so that its lines precede the managers'
    // reactions, and the fade panel has to exist before the ScreenManager is given it.
    void BuildBoot(engine::Scene& scene) {
        scene.CreateObject("Probe")->AddComponent<EventProbe>();
        engine::SceneObject* canvas = scene.CreateObject("FadeCanvas");
        canvas->AddComponent<engine::UiRect>()->SetFill();
        canvas->AddComponent<engine::Canvas>()->SortOrder = 100;
        engine::SceneObject* panel = canvas->CreateChild("FadePanel");
        panel->AddComponent<engine::UiRect>()->SetFill();
        if (_options.WithFadePanel) panel->AddComponent<engine::Image>();

        if (_options.WithAudio) AudioSetup::AddTo(*scene.CreateObject("AudioManager"));
        auto* game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        // Connected while the scene is built, before a request can hand over an animal.
        game->LevelAnimalSink = [this](std::shared_ptr<AnimalData> animal) {
            levelAnimals.push_back(std::move(animal));
        };
        auto* screen = scene.CreateObject("ScreenManager")->AddComponent<ScreenManager>();
        screen->SetFadePanel(panel);
        screen->SetFadeDurations(_options.FadeSeconds, _options.FadeSeconds);
        scene.CreateObject("GuiManager")->AddComponent<GuiManager>();
        if (_options.WithShop) {
            auto* shop = scene.CreateObject("FakeShopManager")->AddComponent<FakeShopManager>();
            shopDialog = canvas->CreateChild("ShopDialog");
            shopDialog->AddComponent<engine::UiRect>();
            FakeShopManager::Setup setup;
            setup.ShopPanelParent = shopDialog;
            setup.Items = {FakeShopItem{}};
            shop->Configure(setup);
        }
    }

    FlowWorldOptions _options;
};

} // namespace wildmend::test
