#pragma once
// The player's gold, water, food, merge level and rescue-centre visit flag.
// Only gold outlives the run: it is read from and written to the preference
// "num_coins" of the current preference store.
#include <cstdint>
#include <string_view>

namespace wildmend {

class PlayerResources {
public:
    static constexpr std::string_view GOLD_KEY = "num_coins";

    // Reads gold from the preference store: 500 when the key is missing, or
    // when it holds anything but a whole number from 0 to 2^31 - 1 (then kept
    // aside under "num_coins.corrupt", with an error line).
    PlayerResources();

    int32_t Food() const { return _food; }
    int32_t Gold() const { return _gold; }
    int32_t Water() const { return _water; }
    int32_t MergeLevel() const { return _mergeLevel; }
    bool HasPlayerVisitedRescueCentre() const { return _hasPlayerVisitedRescueCentre; }

    // No bound and no sign check: a negative amount lowers the value.
    // NOTE: sums saturate at the 32-bit limits instead of overflowing.
    void AddFood(int32_t amount);
    void AddWater(int32_t amount);
    void AddGold(int32_t amount);
    // Clamped to [0, old value]: never below 0, and a negative amount changes nothing.
    // NOTE: a value already below 0 (a negative addition) has no such range; a
    // deduction then leaves it as it is rather than raising it to 0.
    void DeductFood(int32_t amount);
    void DeductWater(int32_t amount);
    void DeductGold(int32_t amount);
    void IncMergeLevel();
    void SetHasPlayerVisitedRescueCentre(bool hasVisited) { _hasPlayerVisitedRescueCentre = hasVisited; }

private:
    void StoreGold() const;

    int32_t _food;
    int32_t _gold;
    int32_t _water;
    int32_t _mergeLevel = 0;
    bool _hasPlayerVisitedRescueCentre = false;
};

} // namespace wildmend
