/*
 * Boots a headless game on a data folder and plays it as a user would, through touches and stepped
 * frames. Each touch change is followed by a frame so that the game sees it by itself. Restarts
 * reuse the options of the last boot and move only the clock on. The waiting helpers check once
 * per frame and fail the test when their limit runs out.
 */
#include "support/GameFixture.h"

#include <atomic>
#include <unistd.h>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace wildmend::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    // Process id and counter keep parallel runs and several folders in one run apart, e.g.
    // wildmend-test-4321-0 and -1. Leftovers under a reused id are removed first.
    _path = base / ("wildmend-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on file errors, which a destructor must not do.
    std::filesystem::remove_all(_path, ec);
}

void GameFixture::BootGame(GameFixtureOptions options) {
    _game.reset();
    _options = options;
    GameOptions game;
    game.Headless = true;
    game.DataDir = DataDir();
    game.Seed = options.Seed;
    game.ClockStart = options.ClockStart;
    game.WithDisplay = options.WithDisplay;
    game.AutoPlay = options.AutoPlay;
    game.Monkey = options.Monkey;
    game.Language = options.Language;
    game.SystemLocales = options.SystemLocales;
    _game = std::make_unique<Game>(game);
    std::string error;
    ASSERT_TRUE(_game->Boot(error)) << error;
    if (!options.DrawFrames)
        if (auto* render = GetEngine().GetSystem<engine::RenderSystem>()) render->SetRenderer(nullptr);
}

void GameFixture::RestartGame(double closedSeconds) {
    GameFixtureOptions options = _options;
    // Read before BootGame destroys the running game. Closing at 1000 for 3600 seconds starts the
    // next at 4600.
    options.ClockStart = GetGame().SimulatedClock()->UtcNowSeconds() + closedSeconds;
    BootGame(options);
}

void GameFixture::KillAndRestartGame(double closedSeconds) {
    // Between frames no write is under way, so the files are what a kill would leave.
    auto copy = std::make_unique<TempDir>();
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        std::filesystem::copy(entry.path(), copy->Path() / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    GameFixtureOptions options = _options;
    options.ClockStart = GetGame().SimulatedClock()->UtcNowSeconds() + closedSeconds;
    // The old game may still write as it shuts down, but only after the copy was taken. Replacing
    // _killedCopy deletes any earlier copy's folder, so that waits until the game is gone.
    _game.reset();
    _killedCopy = std::move(copy);
    BootGame(options);
}

bool GameFixture::Tap(std::string_view name) {
    auto point = engine::UiLocator::FindCentre(name);
    if (!point) return false;
    TapAt(*point);
    return true;
}

void GameFixture::TapAt(engine::Vector2 point) {
    // Finger 9 differs from the drag's 7, so a tap can come while an unreleased drag is still
    // down.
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

void GameFixture::OpenMap() {
    RunUntilShown(GameManager::GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameManager::GameState::Map);
}

engine::SceneObject* GameFixture::Find(std::string_view name) {
    for (auto* scene : GetEngine().Scenes().LoadedScenes())
        if (auto* found = scene->FindDeep(name)) return found;
    return nullptr;
}

bool GameFixture::Drag(std::string_view from, std::string_view to) {
    auto a = engine::UiLocator::FindCentre(from);
    auto b = engine::UiLocator::FindCentre(to);
    if (!a || !b) return false;
    DragPoints(*a, *b);
    return true;
}

void GameFixture::DragPoints(engine::Vector2 from, engine::Vector2 to, bool release) {
    engine::Input::BeginTouch(7, from);
    StepFrames(1);
    constexpr int STEPS = 12;
    // Even steps, one per frame: from 0 to 120 it moves by 10, and the twelfth lands exactly on
    // the target.
    for (int i = 1; i <= STEPS; ++i) {
        engine::Input::MoveTouch(7, from + (to - from) * (static_cast<float>(i) / STEPS));
        StepFrames(1);
    }
    if (!release) return;
    engine::Input::EndTouch(7, to);
    StepFrames(1);
}

void GameFixture::RunUntil(const std::function<bool()>& done, double seconds, const char* what) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
        if (done()) return;
        StepFrames(1);
    }
    // The last frame stepped has not been checked yet, so the condition gets one more look before
    // failing.
    if (!done()) FAIL() << "never happened: " << what;
}

nlohmann::ordered_json GameFixture::Dump(std::string_view section) {
    auto dump = GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump();
    return section.empty() ? dump : dump[std::string(section)];
}

} // namespace wildmend::testing
