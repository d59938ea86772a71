#pragma once
#include <memory>
#include <string>

#include "app/GameOptions.h"

namespace engine {
class Engine;
class Prefs;
class SteppedWallClock;
} // namespace engine

namespace wildmend {

class GoldCommitLog;

// The whole game: engine, save store, platform and scenes, booted the same way
// by the executable and by the test fixture.
class Game {
public:
    // Headless random touches draw one frame in this many.
    static constexpr int MONKEY_DRAW_INTERVAL = 240;

    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the save store and the display and loads the boot scene. False
    // with a message in error when the game cannot run (no window, say).
    bool Boot(std::string& error);

    engine::Engine& GetEngine() { return *_engine; }
    const GameOptions& Options() const { return _options; }
    engine::Prefs* GetPrefs() { return _prefs.get(); }
    // The simulated device clock of headless runs and tests; null in a window.
    engine::SteppedWallClock* SimulatedClock() { return _simulatedClock; }

    void Step(double realDelta);
    void StepSeconds(double seconds, double frameDelta = 1.0 / 60.0);

private:
    GameOptions _options;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Prefs> _prefs;
    // NOTE: after the store, so that it stops listening before the store closes.
    std::unique_ptr<GoldCommitLog> _goldLog;
    engine::SteppedWallClock* _simulatedClock = nullptr;
};

} // namespace wildmend
