#pragma once
// One entry function per file the game reads from outside: the input's bytes go
// through that loader the way the game reads the file. libFuzzer's entry points
// and the corpus replay test call the same functions.
//
// Each writes only below its own scratch folder (removed at exit), leaves the
// assets folder, the current preference store and the game's shared instances
// as it found them, and aborts on a broken promise of the loader (a record that
// does not read back as it was written), so the fuzzer reports it as a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace wildmend::fuzz {

int FuzzPrefsFile(const uint8_t* data, size_t size);
int FuzzUserProgress(const uint8_t* data, size_t size);
int FuzzMergeBoard(const uint8_t* data, size_t size);
int FuzzGameData(const uint8_t* data, size_t size);
int FuzzAnimalRecord(const uint8_t* data, size_t size);
int FuzzAnimalProgression(const uint8_t* data, size_t size);
int FuzzShopItems(const uint8_t* data, size_t size);
int FuzzTextTable(const uint8_t* data, size_t size);
int FuzzCoinPacks(const uint8_t* data, size_t size);
int FuzzMap(const uint8_t* data, size_t size);
int FuzzBrickPresets(const uint8_t* data, size_t size);
int FuzzMergeGoals(const uint8_t* data, size_t size);
int FuzzThemes(const uint8_t* data, size_t size);
int FuzzRescueCentre(const uint8_t* data, size_t size);
int FuzzLevel(const uint8_t* data, size_t size);
int FuzzScript(const uint8_t* data, size_t size);
int FuzzSvg(const uint8_t* data, size_t size);
int FuzzPictureFile(const uint8_t* data, size_t size);
int FuzzWav(const uint8_t* data, size_t size);
int FuzzCommandLine(const uint8_t* data, size_t size);

struct Target {
    // The harness's name: its corpus is tests/fuzz/corpus/<Name>/.
    std::string_view Name;
    int (*Run)(const uint8_t* data, size_t size);
};

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

} // namespace wildmend::fuzz
