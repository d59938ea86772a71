/*
 * Maps harness names to their functions in one fixed table, which callers can walk whole or search
 * by name.
 */
#include "FuzzTargets.h"

#include <array>

namespace wildmend::fuzz {

namespace {

// Built at compile time, with its size deduced from the rows. A harness missing here cannot be
// found by name.
constexpr std::array TARGETS{
    Target{"prefs_file", FuzzPrefsFile},
    Target{"user_progress", FuzzUserProgress},
    Target{"merge_board", FuzzMergeBoard},
    Target{"game_data", FuzzGameData},
    Target{"animal_record", FuzzAnimalRecord},
    Target{"animal_progression", FuzzAnimalProgression},
    Target{"shop_items", FuzzShopItems},
    Target{"text_table", FuzzTextTable},
    Target{"coin_packs", FuzzCoinPacks},
    Target{"map", FuzzMap},
    Target{"brick_presets", FuzzBrickPresets},
    Target{"merge_goals", FuzzMergeGoals},
    Target{"themes", FuzzThemes},
    Target{"rescue_centre", FuzzRescueCentre},
    Target{"level", FuzzLevel},
    Target{"script", FuzzScript},
    Target{"svg", FuzzSvg},
    Target{"picture_file", FuzzPictureFile},
    Target{"wav", FuzzWav},
    Target{"command_line", FuzzCommandLine},
};

} // namespace

std::span<const Target> Targets() { return TARGETS; }

// Names must match exactly. The pointer refers into the static table, so it stays valid; an
// unknown name gives null.
const Target* FindTarget(std::string_view name) {
    for (const Target& target : TARGETS)
        if (target.Name == name) return &target;
    return nullptr;
}

} // namespace wildmend::fuzz
