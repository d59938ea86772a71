#pragma once
// The real game booted headless and taken to the merge screen, with touches
// by name and a look at the board through the controller.
#include <string>
#include <string_view>

#include "engine/automation/UiLocator.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "merge/BrickController.h"
#include "merge/GameController.h"
#include "merge/NewItemPreview.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "persistence/ResourceManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {

class MergeWorld : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }

    // The board's own tests play the treatment of the last merge level, whose
    // one goal (a drip feeder) none of them comes near, so no brick is collected.
    static constexpr int BOARD_ONLY_LEVEL = 8;

    // To the merge screen (for the player's merge level) and past the landing of the first fill.
    void EnterMergeGame(int mergeLevel = BOARD_ONLY_LEVEL) {
        RunUntilShown(GameManager::GameState::MainMenu);
        SetMergeLevel(mergeLevel);
        Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(1));
        RunUntilShown(GameManager::GameState::MergeGame);
        StepSeconds(0.5);
        PastTheGoals();
    }
    // The goals popup comes a moment after the board and holds the board's
    // touches until tapped: tapped away as a player would.
    void PastTheGoals() {
        auto* popup = engine::FindObjectOfType<PopupMergeGoalsRequired>(true);
        for (int i = 0; i < 180 && popup && !(popup->IsShown() && !popup->IsFading()); ++i) StepFrames(1);
        if (!popup || !popup->IsShown()) return;
        Tap("GoalsPopupStart");
        for (int i = 0; i < 60 && popup->IsShown(); ++i) StepFrames(1);
    }
    static void SetMergeLevel(int level) {
        ASSERT_TRUE(ResourceManager::Exists());
        while (ResourceManager::Instance()->PlayerMergeLevel() < level) ResourceManager::Instance()->IncreaseMergeLevel();
    }
    void RunUntilShown(GameManager::GameState state) {
        for (int i = 0; i < 900; ++i) {
            GameManager* game = GameManager::Instance();
            if (game && game->CurrentGameState() == state && !game->IsChangingState()) return;
            StepFrames(1);
        }
        FAIL() << "never shown: " << GameManager::GetStateName(state);
    }
    GameController* Game() { return engine::FindObjectOfType<GameController>(); }
    BrickController* BrickAt(int row, int column) { return Game() ? Game()->BrickAt({row, column}) : nullptr; }
    static std::string Brick(int row, int column) { return GameController::BrickName({row, column}); }

    engine::Vector2 Centre(std::string_view name) {
        auto point = engine::UiLocator::FindCentre(name);
        EXPECT_TRUE(point) << "no element " << name;
        return point.value_or(engine::Vector2{});
    }
    void TapAt(engine::Vector2 point) {
        engine::Input::BeginTouch(7, point);
        StepFrames(1);
        engine::Input::EndTouch(7, point);
        StepFrames(2);
    }
    void Tap(std::string_view name) { TapAt(Centre(name)); }
    // Presses on from, moves over a few frames and lets go on to.
    void DragTo(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
        engine::Input::BeginTouch(7, from);
        StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::Input::MoveTouch(7, from + (to - from) * (static_cast<float>(i) / steps));
            StepFrames(1);
        }
        engine::Input::EndTouch(7, to);
        StepFrames(2);
    }
    void Drag(std::string_view from, std::string_view to) { DragTo(Centre(from), Centre(to)); }
    // A new item is shown over the board until tapped away.
    void DismissPreview() {
        if (auto* preview = engine::FindObjectOfType<NewItemPreview>(); preview && preview->IsShown())
            TapAt({270, 480});
    }
    // Opens a closed brick by tapping it.
    void Open(int row, int column) {
        if (auto* brick = BrickAt(row, column); brick && !brick->Open()) Tap(Brick(row, column));
    }
};

} // namespace wildmend::testing
