#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wildmend {

struct GameOptions {
    bool Headless = false;
    // Headless: seconds of real time to run before exiting (0: until the script ends or forever).
    double Seconds = 0;
    // Headless runs step as fast as they can unless this is set.
    bool RealTime = false;
    std::filesystem::path DataDir;
    // Pictures kept between runs (never in the save folder). Empty: the
    // platform's cache folder, or memory only when DataDir was given (a run
    // on a folder of its own leaves nothing elsewhere) or the platform has none.
    std::filesystem::path CacheDir;
    std::optional<uint64_t> Seed;
    std::filesystem::path Screenshot;
    std::filesystem::path Script;
    // The automatic player plays the game.
    bool AutoPlay = false;
    // Appends the stored gold around each commit that changes it (see GoldCommitLog).
    std::filesystem::path GoldLog;
    // Appends every kept value that changes around each commit (see GoldCommitLog).
    std::filesystem::path KeptLog;
    // Reads the save folder's store as a start-up would, reports and exits (see SaveCheck).
    bool CheckSave = false;
    // This many random touches play the game (0: none).
    long long Monkey = 0;
    int Width = 540;
    int Height = 960;
    // Off for unit tests that need no pixels.
    bool WithDisplay = true;
    // Headless and tests: the simulated device clock starts here (UTC seconds);
    // unset: the real time at start.
    std::optional<double> ClockStart;
    // The language's code ("de"); empty: the player's choice, else the system's.
    std::string Language;
    // The system's preferred languages ("de_AT"), most wanted first; unset:
    // asked of the system at start (tests give them, so none depends on the machine).
    std::optional<std::vector<std::string>> SystemLocales;
};

// The platform's per-user data folder for the game.
std::filesystem::path DefaultDataDir();
// The platform's cache folder for the game; none in the browser.
std::optional<std::filesystem::path> DefaultCacheDir();

} // namespace wildmend
