#pragma once
// Boots the real game headless for tests: a simulated device clock from a
// fixed start, a temporary save folder, a fixed seed and fixed frame steps.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "flow/GameManager.h"

namespace wildmend::testing {

// A save folder that is removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct GameFixtureOptions {
    uint64_t Seed = 1234;
    // 2027-01-01T00:00:00Z
    double ClockStart = 1798761600.0;
    bool WithDisplay = true;
    // Off: the display takes the platform's events (keys) but draws no frames,
    // which is most of a frame's cost; the layout is then the reference one.
    bool DrawFrames = true;
    // The automatic player plays from the first frame.
    bool AutoPlay = false;
    // Random touches play from the first frame.
    long long Monkey = 0;
    // Tests read the English texts unless they ask for another language.
    std::string Language = "en";
    // What the system prefers, as the game would ask it: never the machine's own.
    std::vector<std::string> SystemLocales = {};
};

class GameFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

protected:
    void SetUp() override { BootGame(); }
    void TearDown() override { _game.reset(); }

    // Boots (again) in the same save folder, as a restart of the game would.
    void BootGame(GameFixtureOptions options = {});
    void ShutDownGame() { _game.reset(); }
    // Shuts the game down and boots it again in the same save folder with the
    // same options; the device clock goes on from where it stopped, closedSeconds later.
    void RestartGame(double closedSeconds = 0);
    // The same as if the process were killed now: the next game boots on a copy of
    // the save folder taken before the shutdown, so nothing written while shutting
    // down reaches it. DataDir() is that copy from then on.
    void KillAndRestartGame(double closedSeconds = 0);

    Game& GetGame() { return *_game; }
    engine::Engine& GetEngine() { return _game->GetEngine(); }
    const std::filesystem::path& DataDir() const { return _killedCopy ? _killedCopy->Path() : _dataDir.Path(); }

    void StepFrames(int frames) { GetEngine().StepFrames(frames, FRAME); }
    void StepSeconds(double seconds) { GetEngine().StepSeconds(seconds, FRAME); }

    // Presses and releases a finger on the named element, as a player would;
    // false when nothing of that name is on screen.
    bool Tap(std::string_view name);
    void TapAt(engine::Vector2 point);
    // Steps frames until the screen is shown and no change is under way (a
    // test failure after 10 s).
    void RunUntilShown(GameManager::GameState state);
    // From the title, Play and on until the map is shown.
    void OpenMap();
    // The first object of the name in the loaded scenes, or null.
    engine::SceneObject* Find(std::string_view name);
    // Presses on the named element, moves in small steps onto the other, and lets
    // go there; false when either is not on screen.
    bool Drag(std::string_view from, std::string_view to);
    void DragPoints(engine::Vector2 from, engine::Vector2 to, bool release = true);
    // Steps frames until done() holds; a test failure naming `what` after `seconds`.
    void RunUntil(const std::function<bool()>& done, double seconds, const char* what);
    // The automation dump of the game as it is now (one section, or all of it).
    nlohmann::ordered_json Dump(std::string_view section = {});

private:
    TempDir _dataDir;
    std::unique_ptr<TempDir> _killedCopy;
    GameFixtureOptions _options;
    std::unique_ptr<Game> _game;
};

} // namespace wildmend::testing
