#pragma once
// The real game, booted headless, with the taps and waits the level's tests use.
#include <string>
#include <string_view>

#include "engine/automation/UiLocator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "match3/Match3Manager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {

// Boots without pixels (taps and flow need none) and waits for the title.
class Match3World : public GameFixture {
protected:
    using GameState = GameManager::GameState;

    void SetUp() override {
        BootGame({.WithDisplay = false});
        RunUntilShown(GameState::MainMenu);
    }
    void TearDown() override {
        Match3Manager::CurrentAnimal.reset();
        GameFixture::TearDown();
    }

    // Presses and releases a finger on the named element, as a player would.
    bool Tap(std::string_view name) {
        auto point = engine::UiLocator::FindCentre(name);
        if (!point) return false;
        TapAt(*point);
        return true;
    }
    void TapAt(engine::Vector2 point) {
        engine::Input::BeginTouch(9, point);
        StepFrames(1);
        engine::Input::EndTouch(9, point);
        StepFrames(1);
    }
    void RunUntilShown(GameState state) {
        for (int i = 0; i < 600; ++i) {
            GameManager* game = GameManager::Instance();
            if (game && game->CurrentGameState() == state && !game->IsChangingState()) return;
            StepFrames(1);
        }
        FAIL() << "never shown: " << GameManager::GetStateName(state);
    }
    GameState State() { return GameManager::Instance()->CurrentGameState(); }
    engine::SceneObject* Find(std::string_view name) {
        for (auto* scene : GetEngine().Scenes().LoadedScenes())
            if (auto* found = scene->FindDeep(name)) return found;
        return nullptr;
    }
};

} // namespace wildmend::testing
