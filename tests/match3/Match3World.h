#pragma once
// The real game, booted headless to the title, for the level's tests.
#include "engine/automation/UiLocator.h"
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
};

} // namespace wildmend::testing
