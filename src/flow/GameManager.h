#pragma once
// The game-state machine: owns the current screen and performs every change of
// screen behind the screen manager's fade.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/Forward.h"
#include "foundation/GameEvents.h"
#include "foundation/PersistentSceneSingleton.h"

namespace engine {
class SceneOperation;
}

namespace wildmend {

class MapController;

class GameManager : public PersistentSceneSingleton<GameManager> {
public:
    enum class GameState : int32_t {
        IntroScreen = 0,
        GameManager = 1,
        MainMenu = 2,
        Map = 3,
        Match3Game = 4,
        RescueClinic = 5,
        MergeGame = 6,
        NumType = 7,
        Null = -1,
    };

    // The state whose scene is shown; during a change it still names the old one.
    GameState CurrentGameState() const { return _currentGameState; }
    // The state being entered; Null once a change has completed.
    GameState LoadGameState() const { return _loadGameState; }
    // From the start of a change of screen until its fade-in has completed.
    bool IsChangingState() const { return _isChanging; }
    float VehicleSpeed() const { return _vehicleSpeed; }
    // Scene data: map units per second.
    void SetVehicleSpeed(float speed) { _vehicleSpeed = speed; }

    // The last map controller created; nothing clears it. NOTE: a handle, so it
    // tests false once the map scene is unloaded (a dead controller cannot be
    // asked anything): on other screens, ask the vehicle's class-wide state
    // whether it is free.
    engine::Ref<MapController> Map;
    // Whether the map's welcome line has been shown: said once in a game, so
    // kept under ONBOARDING_KEY (1 once shown) and read in Awake.
    bool OnboardingShown = false;
    static constexpr std::string_view ONBOARDING_KEY = "OnboardingShown";
    void SetOnboardingShown();

    // The screen the player was last on (map, rescue centre, level or
    // treatment), kept under SCREEN_KEY at every change of screen:
    // {"Screen": "MergeGame", "Animal": 3}.
    static constexpr std::string_view SCREEN_KEY = "Screen";
    // Play on the title: back to that screen, the level or treatment as it was
    // left; the map when there is none, or it cannot be shown again.
    void GoToKeptScreen();
    // Hands the level's animal to the tile-matching level (null clears it).
    // The level lives in a later layer, so the boot scene wires this.
    std::function<void(std::shared_ptr<AnimalData>)> LevelAnimalSink;

    // The scene shown in a state; states without a scene of their own fall back to "MainMenu".
    static std::string_view GetSceneName(GameState state);
    static std::string_view GetStateName(GameState state);

    // Additive load and unload of a screen scene with a completion callback.
    void LoadScene(std::string sceneName, std::function<void()> onComplete = {});
    void UnloadScene(std::string sceneName, std::function<void()> onComplete = {});

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGoToMainMenu(const GoToMainMenuEvent& e);
    void OnGoToMap(const GoToMapEvent& e);
    void OnGoToMatch3(const GoToMatch3Event& e);
    void OnGoToRescueCentre(const GoToRescueCentreEvent& e);
    void OnGoToMergeGame(const GoToMergeGameEvent& e);
    void OnFadeOutComplete(const FadeOutCompleteEvent& e);
    void OnFadeInComplete(const FadeInCompleteEvent& e);

    // Runs a screen request now, or after the change of screen that is running.
    void Request(GameState state, std::function<void()> prelude);
    void SetGameState(GameState state);
    void OnNewSceneLoaded();
    void OnOldSceneUnloaded();
    void StartFadeIn();
    void FinishChange();
    void SetLevelAnimal(std::shared_ptr<AnimalData> animal);

    engine::Routine WaitForScene(std::shared_ptr<engine::SceneOperation> operation, bool isLoad,
                                 std::function<void()> onComplete);

    float _vehicleSpeed = 1.0f;
    void KeepScreen() const;

    GameState _currentGameState = GameState::IntroScreen;
    // The animal of the last treatment asked for.
    int32_t _mergeAnimal = -1;
    GameState _loadGameState = GameState::IntroScreen;
    engine::RoutineHandle _crtLoadingScene;
    engine::RoutineHandle _crtUnloadingScene;
    bool _isChanging = false;

    // NOTE: a request made while a change runs waits here and runs once that
    // change has completed; a newer one replaces it. So at most one change runs,
    // and the old screen is always unloaded and the cover lifted before the next.
    struct QueuedRequest {
        GameState State = GameState::Null;
        std::function<void()> Prelude;
    };
    QueuedRequest _queued;
};

} // namespace wildmend
