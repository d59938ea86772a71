#include "support/GameFixture.h"

#include <atomic>
#include <unistd.h>

#include "engine/automation/UiLocator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace wildmend::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    _path = base / ("wildmend-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void GameFixture::BootGame(GameFixtureOptions options) {
    _game.reset();
    GameOptions game;
    game.Headless = true;
    game.DataDir = _dataDir.Path();
    game.Seed = options.Seed;
    game.ClockStart = options.ClockStart;
    game.WithDisplay = options.WithDisplay;
    _game = std::make_unique<Game>(game);
    std::string error;
    ASSERT_TRUE(_game->Boot(error)) << error;
}

bool GameFixture::Tap(std::string_view name) {
    auto point = engine::UiLocator::FindCentre(name);
    if (!point) return false;
    TapAt(*point);
    return true;
}

void GameFixture::TapAt(engine::Vector2 point) {
    engine::Input::BeginTouch(9, point);
    StepFrames(1);
    engine::Input::EndTouch(9, point);
    StepFrames(1);
}

void GameFixture::RunUntilShown(GameManager::GameState state) {
    for (int i = 0; i < 600; ++i) {
        GameManager* game = GameManager::Instance();
        if (game && game->CurrentGameState() == state && !game->IsChangingState()) return;
        StepFrames(1);
    }
    FAIL() << "never shown: " << GameManager::GetStateName(state);
}

engine::SceneObject* GameFixture::Find(std::string_view name) {
    for (auto* scene : GetEngine().Scenes().LoadedScenes())
        if (auto* found = scene->FindDeep(name)) return found;
    return nullptr;
}

} // namespace wildmend::testing
