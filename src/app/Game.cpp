#include "app/Game.h"
#include "app/AwayCommit.h"
#include "app/GameDump.h"
#include "app/GoldCommitLog.h"
#include "app/SaveNotice.h"
#include "app/autoplay/AssistDriver.h"
#include "app/autoplay/AutoPlayDriver.h"
#include "app/autoplay/MonkeyDriver.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Display.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/render/Renderer.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/text/Language.h"
#include "flow/AccessibilityToggles.h"
#include "flow/LanguageChoice.h"
#include "merge/MergeController.h"
#include "merge/ThemeController.h"
#include "persistence/DataManager.h"
#include "persistence/UserProgress.h"
#include "scenes/SceneRegistry.h"

namespace wildmend {

Game::Game(GameOptions options) : _options(std::move(options)), _engine(std::make_unique<engine::Engine>()) {
    if (_options.CacheDir.empty() && _options.DataDir.empty())
        if (auto cache = DefaultCacheDir()) _options.CacheDir = *cache;
    if (_options.DataDir.empty()) _options.DataDir = DefaultDataDir();
    if (_options.Headless || _options.ClockStart) {
        auto clock = _options.ClockStart ? std::make_unique<engine::SteppedWallClock>(*_options.ClockStart)
                                         : std::make_unique<engine::SteppedWallClock>();
        _simulatedClock = clock.get();
        _engine->SetClock(std::move(clock));
    }
}

Game::~Game() {
    engine::browser::SetAutomationEngine(nullptr);
    // Components may write preferences while they are destroyed.
    _engine->Shutdown();
    if (engine::Prefs::Current() == _prefs.get()) engine::Prefs::SetCurrent(nullptr);
}

bool Game::Boot(std::string& error) {
    // Headless runs and tests must never reach for a sound card.
    if (_options.Headless) engine::AudioSystem::UseSilentBackend(true);
    if (_options.WithDisplay) {
        engine::DisplayConfig config;
        config.Headless = _options.Headless;
        config.Width = _options.Width;
        config.Height = _options.Height;
        engine::Display* display = engine::Display::Install(*_engine, config, error);
        if (!display) return false;
        // The title's large pictures are read back at the next start, not rasterised again.
        if (!_options.CacheDir.empty()) display->GetRenderer().SetPictureFolder(_options.CacheDir / "pictures");
        engine::SdlInput::Install(*_engine);
    }
    _engine->GetOrAddSystem<engine::Input>();
    _engine->GetOrAddSystem<engine::EventSystem>();
    RegisterAutomationHooks(*_engine);
    uint64_t seed = _options.Seed ? *_options.Seed : (uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    engine::Random::InitState(seed);
    _prefs = engine::Prefs::Open(_options.DataDir / "prefs.db");
    engine::Prefs::SetCurrent(_prefs.get());
    engine::browser::WriteBackAfterCommits(*_prefs);
    engine::browser::SetAutomationEngine(_engine.get());
    engine::Language::Current().Use(LanguageChoice::AtStart(_options.Language, [this] {
        return _options.SystemLocales ? *_options.SystemLocales : engine::SystemPreferredLocales();
    }));
    // Larger text and reduced motion hold from the first frame.
    AccessibilityToggles::ApplySaved();
    if (!_options.GoldLog.empty() || !_options.KeptLog.empty()) {
        _goldLog = std::make_unique<GoldCommitLog>();
        if (!_goldLog->Open(*_prefs, _options.GoldLog, _options.KeptLog)) {
            error = "cannot append to the gold log " + _options.GoldLog.string() + " or the kept log " +
                    _options.KeptLog.string();
            return false;
        }
    }
    engine::Log::Info("Wildmend starting (" + std::string(_options.Headless ? "headless" : "window") + ", seed " +
                      std::to_string(seed) + ", saves in " + _options.DataDir.string() + ", texts in " +
                      engine::Language::Current().Code() + ")");
    // The animals and the vehicle's job, and the merge puzzle's progress, come
    // from this save folder; a second game in the same process (tests) reads
    // them afresh, as a relaunch would.
    DataManager::Load();
    UserProgress::ResetCurrent();
    MergeController::ResetInstance();
    ThemeController::ResetInstance();
    _engine->AddSystem<AwayCommit>();
    _engine->AddSystem<SaveNotice>();
    RegisterScenes(_engine->Scenes());
    _engine->Scenes().LoadSceneAdditive(BOOT_SCENE);
    if (_options.AutoPlay) _engine->AddSystem<AutoPlayDriver>(*_engine, seed);
    // A person plays: the assist offers the next step (the automatic players need none).
    if (!_options.AutoPlay && _options.Monkey <= 0) _engine->AddSystem<AssistDriver>(*_engine);
    if (_options.Monkey > 0) {
        _engine->AddSystem<MonkeyDriver>(*_engine, seed, _options.Monkey);
        // Nobody watches random touches headless: draw now and then, so drawing is still tried.
        if (_options.Headless) _engine->GetOrAddSystem<engine::RenderSystem>().SetDrawInterval(MONKEY_DRAW_INTERVAL);
    }
    return true;
}

void Game::Step(double realDelta) { _engine->Step(realDelta); }

void Game::StepSeconds(double seconds, double frameDelta) { _engine->StepSeconds(seconds, frameDelta); }

} // namespace wildmend
