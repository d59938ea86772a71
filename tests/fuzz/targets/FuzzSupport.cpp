/*
 * Gives a fuzz input clean surroundings and puts the old ones back afterwards. ScratchRoot makes
 * one folder for the process; ScratchAssets points the engine's asset root into it, and
 * ScratchStore swaps the current preference store. Both remember the previous value when built and
 * restore it when destroyed, so they belong on the stack and must be undone in reverse order.
 * ScratchAssets::Write resolves paths against the current root, so it has to be called while its
 * object is in force.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "merge/MergeController.h"
#include "merge/ThemeController.h"
#include "persistence/DataManager.h"
#include "persistence/UserProgress.h"

namespace wildmend::fuzz {
namespace fs = std::filesystem;

namespace {

struct Scratch {
    Scratch() {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        // The process id keeps fuzzers that run side by side out of each other's folders.
        path = base / ("wildmend-fuzz-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id left, for example after Fail, whose
        // abort runs no destructors.
        fs::remove_all(path, ec);
        // Without an error code this throws on failure, unlike the removal above: no harness can
        // work without the folder.
        fs::create_directories(path);
    }
    ~Scratch() {
        // The error code keeps remove_all from throwing, which inside a destructor would end the
        // process.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

constexpr uint64_t SEED = 17;

} // namespace

const fs::path& ScratchRoot() {
    static Scratch scratch;
    return scratch.path;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers it along
    // with a failed write.
    if (!out) Fail("scratch", "could not write " + path.string());
}

void Fail(std::string_view harness, std::string_view what) {
    // A string_view need not end in NUL, so the lengths are passed as precisions.
    std::fprintf(stderr, "fuzz %.*s: %.*s\n", static_cast<int>(harness.size()), harness.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

ScratchAssets::ScratchAssets() : _previousRoot(engine::Assets::Root()) {
    engine::Assets::SetRoot(ScratchRoot() / "assets");
    engine::Assets::ForgetWarnings();
    engine::Sprite::ClearLoaded();
    engine::Random::InitState(SEED);
}

// The pictures are dropped before the root goes back, so none loaded from the scratch folder
// outlives it.
ScratchAssets::~ScratchAssets() {
    engine::Sprite::ClearLoaded();
    engine::Assets::ForgetWarnings();
    engine::Assets::SetRoot(_previousRoot);
}

void ScratchAssets::Write(std::string_view relative, std::string_view bytes) {
    fs::path path = engine::Assets::Root() / relative;
    std::error_code ec;
    // An error is ignored here because WriteFile then fails on the same path and reports it.
    fs::create_directories(path.parent_path(), ec);
    WriteFile(path, bytes);
}

ScratchStore::ScratchStore() : _store(engine::Prefs::OpenInMemory()), _previous(engine::Prefs::Current()) {
    ForgetShared();
    engine::Prefs::SetCurrent(_store.get());
}

// The shared instances go while the scratch store is still current and alive; _store itself is
// freed after this body, when nothing points to it as current.
ScratchStore::~ScratchStore() {
    ForgetShared();
    engine::Prefs::SetCurrent(_previous);
}

void ScratchStore::ForgetShared() {
    UserProgress::ResetCurrent();
    DataManager::Reset();
    ThemeController::ResetInstance();
    MergeController::ResetInstance();
}

} // namespace wildmend::fuzz
