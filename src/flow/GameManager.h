#pragma once
// The game-state machine: owns the current screen and performs every change of
// screen behind the screen manager's fade.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/GameEvents.h"
#include "foundation/PersistentSceneSingleton.h"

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
    // True from a change request until its fade-in completes.
    bool IsChangingState() const { return _isChanging; }
    float VehicleSpeed() const { return _vehicleSpeed; }

    // The last map controller created. NOTE: not cleared when the map scene is
    // unloaded; on other screens it still answers whether the vehicle is free.
    engine::Ref<MapController> Map;
    // Whether the map's welcome line has been shown since start-up.
    bool OnboardingShown = false;

    static std::string_view GetSceneName(GameState state);
    static std::string_view GetStateName(GameState state);

    // Additive load and unload with a completion callback.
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

    void SetGameState(GameState state);
    void BeginChange(GameState state);
    void OnNewSceneLoaded();
    void OnOldSceneUnloaded();
    void EndChange();

    static bool HasOwnListener(GameState state) {
        return state == GameState::Match3Game || state == GameState::MergeGame;
    }
    engine::Routine WaitForScene(std::string sceneName, bool load, std::function<void()> onComplete);

    float _vehicleSpeed = 1.0f;
    GameState _currentGameState = GameState::IntroScreen;
    GameState _loadGameState = GameState::IntroScreen;
    engine::RoutineHandle _crtLoadingScene;
    engine::RoutineHandle _crtUnloadingScene;
    bool _isChanging = false;
    // A request made while a change runs; applied when that change completes.
    GameState _queuedGameState = GameState::Null;
};

} // namespace wildmend
