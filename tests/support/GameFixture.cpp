#include "support/GameFixture.h"

#include <atomic>
#include <unistd.h>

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

} // namespace wildmend::testing
