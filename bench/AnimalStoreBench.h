#pragma once
// Save folders holding many animals, written with the game's own store code.
#include <filesystem>

namespace wildmend::bench {

// A save in dir/prefs.db with count animals: all completed but the last
// `inCentre`, which wait in the rescue centre's reception.
void WriteAnimalSave(const std::filesystem::path& dir, int count, int inCentre = 1);

} // namespace wildmend::bench
