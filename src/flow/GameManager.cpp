/*
 * Runs the game's screen changes as a chain of callbacks. A navigation event becomes a Request,
 * which either starts at once or waits; SetGameState then fades out, the new scene is loaded, the
 * old one unloaded, the screen faded in, and FinishChange commits the new state. Until that last
 * step _currentGameState names the old screen and _loadGameState the new one, and the steps
 * between rely on both. The last playable screen is also written to the preferences, from which
 * GoToKeptScreen can bring it back.
 */
#include "flow/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "flow/GuiManager.h"
#include "flow/ScreenManager.h"
#include "foundation/Events.h"
#include "foundation/Strings.h"
#include "merge/records/StoredFields.h"
#include "persistence/DataManager.h"
#include "persistence/LevelInPlay.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

namespace {
constexpr float MUSIC_DELAY = 1.0f;

// The tile-matching and merge scenes bring their own audio listener.
bool HasOwnListener(GameManager::GameState state) {
    return state == GameManager::GameState::Match3Game || state == GameManager::GameState::MergeGame;
}
} // namespace

std::string_view GameManager::GetSceneName(GameState state) {
    switch (state) {
    case GameState::IntroScreen:
        return Strings::Game::SceneIntroScreen();
    case GameState::Map:
        return Strings::Game::SceneMap();
    case GameState::Match3Game:
        return Strings::Game::SceneMatch3Game();
    case GameState::RescueClinic:
        return Strings::Game::SceneRescueCentre();
    case GameState::MergeGame:
        return Strings::Game::SceneMergeGame();
    default:
        return Strings::Game::SceneMainMenu();
    }
}

// These names are also the stored format: KeepScreen writes them and GoToKeptScreen compares
// against them. Renaming one makes a screen saved under the old name unknown, and the player then
// lands on the map.
std::string_view GameManager::GetStateName(GameState state) {
    switch (state) {
    case GameState::IntroScreen:
        return "IntroScreen";
    case GameState::GameManager:
        return "GameManager";
    case GameState::MainMenu:
        return "MainMenu";
    case GameState::Map:
        return "Map";
    case GameState::Match3Game:
        return "Match3Game";
    case GameState::RescueClinic:
        return "RescueClinic";
    case GameState::MergeGame:
        return "MergeGame";
    case GameState::NumType:
        return "NumType";
    case GameState::Null:
        return "Null";
    }
    return "Unknown";
}

void GameManager::Awake() {
    auto& events = Events::Instance();
    events.AddListener<GoToMainMenuEvent>(this, &GameManager::OnGoToMainMenu, false);
    events.AddListener<GoToMapEvent>(this, &GameManager::OnGoToMap, false);
    events.AddListener<GoToMatch3Event>(this, &GameManager::OnGoToMatch3, false);
    events.AddListener<GoToRescueCentreEvent>(this, &GameManager::OnGoToRescueCentre, false);
    events.AddListener<GoToMergeGameEvent>(this, &GameManager::OnGoToMergeGame, false);
    PersistentSceneSingleton<GameManager>::Awake();
    OnboardingShown = engine::Prefs::Current()->GetInt(ONBOARDING_KEY, 0) != 0;
}

void GameManager::SetOnboardingShown() {
    // The field is read from the store only in Awake, so both have to be set here.
    OnboardingShown = true;
    engine::Prefs::Current()->SetInt(ONBOARDING_KEY, 1);
}

void GameManager::Start() {
    // Marks the boot state, which makes SetGameState load the menu without a fade-out or an
    // unload. That path returns before music is chosen, so the title music is started here.
    _currentGameState = GameState::GameManager;
    SetGameState(GameState::MainMenu);
    if (AudioManager::Exists())
        AudioManager::Instance()->PlayMusic(AudioIdentifier::TitleScreenMusic, true, 0, true);
}

void GameManager::OnDestroy() {
    if (!_isAppQuiting) {
        auto& events = Events::Instance();
        events.RemoveListener<GoToMainMenuEvent>(this, &GameManager::OnGoToMainMenu);
        events.RemoveListener<GoToMapEvent>(this, &GameManager::OnGoToMap);
        events.RemoveListener<GoToMatch3Event>(this, &GameManager::OnGoToMatch3);
        events.RemoveListener<GoToRescueCentreEvent>(this, &GameManager::OnGoToRescueCentre);
        events.RemoveListener<GoToMergeGameEvent>(this, &GameManager::OnGoToMergeGame);
        // The two fade listeners are registered only while a change runs; they are removed here in
        // case the object is destroyed in the middle of one.
        events.RemoveListener<FadeOutCompleteEvent>(this, &GameManager::OnFadeOutComplete);
        events.RemoveListener<FadeInCompleteEvent>(this, &GameManager::OnFadeInComplete);
    }
    PersistentSceneSingleton<GameManager>::OnDestroy();
}

void GameManager::OnGoToMainMenu(const GoToMainMenuEvent&) {
    Request(GameState::MainMenu, {});
}

void GameManager::OnGoToMap(const GoToMapEvent&) {
    // Clearing the animal is passed as a prelude, so if the request has to wait, the level keeps
    // its animal until the change really starts.
    Request(GameState::Map, [this] { SetLevelAnimal(nullptr); });
}

void GameManager::OnGoToMatch3(const GoToMatch3Event& e) {
    // The lambda holds its own copy of the animal, because a queued request can outlive the event.
    Request(GameState::Match3Game, [this, animal = e.Animal] { SetLevelAnimal(animal); });
}

void GameManager::OnGoToRescueCentre(const GoToRescueCentreEvent&) {
    Request(GameState::RescueClinic, {});
}

// The animal id is taken up by the animal manager, which handles the same event.
void GameManager::OnGoToMergeGame(const GoToMergeGameEvent& e) {
    // Remembered for KeepScreen, which stores it once the change to the treatment has finished.
    _mergeAnimal = e.AnimalId;
    Request(GameState::MergeGame, {});
}

void GameManager::KeepScreen() const {
    const GameState state = _currentGameState;
    // Other states, such as the main menu, leave the stored entry alone; otherwise going back to
    // the title would erase the screen that Play should return to.
    if (state != GameState::Map && state != GameState::RescueClinic && state != GameState::Match3Game &&
        state != GameState::MergeGame)
        return;
    nlohmann::ordered_json kept{{"Screen", GetStateName(state)}};
    if (state == GameState::MergeGame) kept["Animal"] = _mergeAnimal;
    engine::Prefs::Current()->SetString(SCREEN_KEY, kept.dump());
}

// Each kept screen is tried in turn and returns once it has been requested; whatever cannot be
// shown again falls through to the map at the end. Text that does not parse leaves the screen name
// empty, which matches no state and so also leads to the map.
void GameManager::GoToKeptScreen() {
    if (!GuiManager::Exists()) return;
    GuiManager* gui = GuiManager::Instance();
    std::string error;
    auto kept = stored::ParseObject(engine::Prefs::Current()->GetString(SCREEN_KEY, "{}"), error);
    std::string screen;
    if (kept) engine::content::ReadText(*kept, "Screen", screen, error);
    int32_t animal = -1;
    if (kept)
        if (auto id = engine::content::ReadInt(*kept, "Animal", error, -1)) animal = *id;
    // Only a live animal of the save is treated or rescued again.
    auto live = [](int32_t id) -> std::shared_ptr<AnimalData> {
        const auto& animals = *DataManager::LoadAnimals();
        // The sign is tested before the cast, as -1 would turn into a huge index. Empty slots and
        // completed animals count as not live.
        if (id < 0 || static_cast<size_t>(id) >= animals.size() || !animals[id] ||
            animals[id]->Status == AnimalStatus::Completed)
            return nullptr;
        return animals[id];
    };
    if (screen == GetStateName(GameState::RescueClinic)) return gui->OnGoToRescueCentreEvent();
    if (screen == GetStateName(GameState::MergeGame) && live(animal)) return gui->OnGoToMergeGameEvent(animal);
    if (screen == GetStateName(GameState::Match3Game))
        if (auto level = LevelInPlay::Read()) {
            std::shared_ptr<AnimalData> rescued = live(level->Animal);
            // A negative id means the level was played without an animal of the save. live returns
            // null for it, so a stand-alone AnimalData with Id -1 is raised instead. An id of 0 or
            // more that is no longer live leaves rescued null, and the map is shown.
            if (level->Animal < 0) {
                rescued = std::make_shared<AnimalData>();
                rescued->Id = -1;
            }
            if (rescued) {
                Events::Instance().Raise(std::make_shared<GoToMatch3Event>(std::move(rescued)));
                return;
            }
        }
    gui->OnGoToMapEvent();
}

void GameManager::SetLevelAnimal(std::shared_ptr<AnimalData> animal) {
    // Without a sink the animal is simply dropped.
    if (LevelAnimalSink) LevelAnimalSink(std::move(animal));
}

void GameManager::Request(GameState state, std::function<void()> prelude) {
    if (_isChanging) {
        std::string line = "GameManager: change to " + std::string(GetStateName(state)) +
                           " requested while changing to " + std::string(GetStateName(_loadGameState)) +
                           "; it runs when this change ends";
        if (_queued.State != GameState::Null)
            line += " (replacing the waiting change to " + std::string(GetStateName(_queued.State)) + ")";
        engine::Log::Warning(line);
        // There is one waiting slot. If RescueClinic and then MainMenu are requested during a
        // change to Map, only MainMenu runs afterwards, and the prelude of the replaced request is
        // never called.
        _queued = {state, std::move(prelude)};
        return;
    }
    // Runs before the change begins, so the level's animal is set before its scene is loaded.
    if (prelude) prelude();
    SetGameState(state);
}

void GameManager::SetGameState(GameState state) {
    // Comes before the early returns, so the shop panel is closed even when the requested screen
    // is already showing.
    if (FakeShopManager::Exists()) FakeShopManager::Instance()->ShowFakeShopPanel(false);
    // MergeGame may follow itself, since the next request can be for a different animal.
    if (state == _currentGameState && state != GameState::MergeGame) return;
    _loadGameState = state;

    // Boot path: no screen scene is up yet, so there is nothing to fade out or unload, and the
    // fade-in follows the load directly.
    if (_currentGameState == GameState::GameManager) {
        _isChanging = true;
        LoadScene(std::string(GetSceneName(state)), [this] { StartFadeIn(); });
        return;
    }
    // Relies on the enum order: MainMenu (2) to MergeGame (6) pass, while IntroScreen,
    // GameManager, NumType and Null are refused.
    if (state < GameState::MainMenu || state > GameState::MergeGame) return;

    if (AudioManager::Exists()) {
        // No music is started here for Match3Game or MergeGame.
        if (state == GameState::MainMenu || state == GameState::Map)
            AudioManager::Instance()->PlayMusic(AudioIdentifier::TitleScreenMusic, true, MUSIC_DELAY, true);
        else if (state == GameState::RescueClinic)
            AudioManager::Instance()->PlayMusic(AudioIdentifier::GameMusic, true, MUSIC_DELAY, true);
    }

    // The flag and the listener are both set before FadeOut is called, so a request made during
    // the call is queued and a completion raised within it is not missed.
    _isChanging = true;
    Events::Instance().AddListener<FadeOutCompleteEvent>(this, &GameManager::OnFadeOutComplete, false);
    ScreenManager* screen = ScreenManager::Instance();
    if (!screen || !screen->FadeOut(0)) {
        // Nothing will ever complete this fade-out: drop the change rather than
        // leave every later request waiting for it.
        Events::Instance().RemoveListener<FadeOutCompleteEvent>(this, &GameManager::OnFadeOutComplete);
        _isChanging = false;
        engine::Log::Warning("GameManager: the screen could not fade out; the change to " +
                             std::string(GetStateName(state)) + " was dropped");
    }
}

void GameManager::OnFadeOutComplete(const FadeOutCompleteEvent&) {
    // The listener serves one change only; left in place, a later fade-out would load a scene
    // again.
    Events::Instance().RemoveListener<FadeOutCompleteEvent>(this, &GameManager::OnFadeOutComplete);
    LoadScene(std::string(GetSceneName(_loadGameState)), [this] { OnNewSceneLoaded(); });
}

void GameManager::OnNewSceneLoaded() {
    if (HasOwnListener(_loadGameState) && AudioManager::Exists())
        AudioManager::Instance()->DisableAudioListener(true);
    // The old scene goes only after the new one has loaded. Its name can still be taken from
    // _currentGameState because FinishChange has not run yet.
    UnloadScene(std::string(GetSceneName(_currentGameState)), [this] { OnOldSceneUnloaded(); });
}

void GameManager::OnOldSceneUnloaded() {
    // _currentGameState still names the scene that was just unloaded. Going from Match3Game to Map
    // turns the audio manager's listener back on; going from Match3Game to MergeGame leaves it
    // off.
    if (HasOwnListener(_currentGameState) && _loadGameState != GameState::MergeGame && AudioManager::Exists())
        AudioManager::Instance()->DisableAudioListener(false);
    StartFadeIn();
}

void GameManager::StartFadeIn() {
    // Registered before FadeIn so that its completion cannot be missed. FinishChange removes it on
    // both routes, with or without a fade.
    Events::Instance().AddListener<FadeInCompleteEvent>(this, &GameManager::OnFadeInComplete, false);
    ScreenManager* screen = ScreenManager::Instance();
    if (screen && screen->CanFade()) {
        screen->FadeIn(0);
        return;
    }
    // Without a cover there is nothing to lift: the change is complete now, so
    // that the next one unloads this screen instead of taking the boot path again.
    engine::Log::Warning("GameManager: no fade image; the screen is shown without a fade");
    FinishChange();
}

void GameManager::OnFadeInComplete(const FadeInCompleteEvent&) {
    FinishChange();
}

// The order matters. The new state is committed before KeepScreen reads it, and _isChanging is
// cleared before the waiting request is started, or Request would only queue it again.
void GameManager::FinishChange() {
    Events::Instance().RemoveListener<FadeInCompleteEvent>(this, &GameManager::OnFadeInComplete);
    _currentGameState = _loadGameState;
    _loadGameState = GameState::Null;
    _isChanging = false;
    KeepScreen();
    if (_queued.State != GameState::Null) {
        // The slot is emptied before the request runs; otherwise the same change would be started
        // again when this one finishes.
        QueuedRequest next = std::move(_queued);
        _queued = {};
        Request(next.State, std::move(next.Prelude));
    }
}

void GameManager::LoadScene(std::string sceneName, std::function<void()> onComplete) {
    DebugKOV("LoadScene: " + sceneName, true);
    // Only one load is waited for at a time. A second call stops the earlier wait, whose
    // onComplete then does not run; UnloadScene works the same way with its own handle.
    if (_crtLoadingScene) StopRoutine(_crtLoadingScene);
    auto operation = engine::Engine::Current()->Scenes().LoadSceneAdditive(sceneName);
    _crtLoadingScene = StartRoutine(WaitForScene(std::move(operation), true, std::move(onComplete)));
}

void GameManager::UnloadScene(std::string sceneName, std::function<void()> onComplete) {
    DebugKOV("UnloadScene: " + sceneName, true);
    if (_crtUnloadingScene) StopRoutine(_crtUnloadingScene);
    auto operation = engine::Engine::Current()->Scenes().UnloadScene(sceneName);
    _crtUnloadingScene = StartRoutine(WaitForScene(std::move(operation), false, std::move(onComplete)));
}

engine::Routine GameManager::WaitForScene(std::shared_ptr<engine::SceneOperation> operation, bool isLoad,
                                          std::function<void()> onComplete) {
    // Checked once per frame; an operation that is already done goes straight on to the callback.
    while (!operation->IsDone())
        co_await engine::NextFrame{};
    (isLoad ? _crtLoadingScene : _crtUnloadingScene) = {};
    if (onComplete) onComplete();
}

} // namespace wildmend
