#pragma once
// What the harnesses share: a scratch folder, an assets folder and a preference
// store of their own for the length of one input, and the check that turns a
// broken promise into a crash the fuzzer keeps.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace wildmend::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The process's scratch folder (in memory-backed storage when the machine has
// it: the stores sync to disk), removed at exit.
const std::filesystem::path& ScratchRoot();
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Prints what broke and aborts.
[[noreturn]] void Fail(std::string_view harness, std::string_view what);
inline void Check(bool ok, std::string_view harness, std::string_view what) {
    if (!ok) Fail(harness, what);
}

// While alive: the assets folder is an empty scratch folder, warnings given
// once are forgotten, loaded pictures are dropped and the random source starts
// from one seed, so every input runs as if it were the first.
class ScratchAssets {
public:
    ScratchAssets();
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Writes an asset file ("content/Map.json") below the scratch assets folder.
    void Write(std::string_view relative, std::string_view bytes);

private:
    std::filesystem::path _previousRoot;
};

// While alive: a fresh store in memory is the current preference store, and the
// shared progress, game data and merge instances start unread.
class ScratchStore {
public:
    ScratchStore();
    ~ScratchStore();
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::Prefs& Store() { return *_store; }

private:
    void ForgetShared();
    std::unique_ptr<engine::Prefs> _store;
    engine::Prefs* _previous;
};

} // namespace wildmend::fuzz
