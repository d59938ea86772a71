#pragma once
// The player's gold, water, food, merge level and rescue-centre visit flag,
// each kept in the current preference store on every change and read back at
// the next start: gold under "num_coins", the others under the keys below.
// A key that is missing (a new game, or a save from before they were kept)
// gives the starting value.
#include <cstdint>
#include <string_view>

namespace wildmend {

class PlayerResources {
public:
    static constexpr std::string_view GOLD_KEY = "num_coins";
    static constexpr std::string_view WATER_KEY = "Water";
    static constexpr std::string_view FOOD_KEY = "Food";
    static constexpr std::string_view MERGE_LEVEL_KEY = "MergeLevel";
    static constexpr std::string_view VISITED_KEY = "VisitedRescueCentre";

    // Reads every value from the preference store: water 50, food 25, merge
    // level 0, gold 500 and not visited when its key is missing. A value that is
    // not a whole number in its range (gold and the merge level 0 to 2^31 - 1,
    // food and water any 32-bit number) is damage: kept aside under
    // "<key>.corrupt" with an error line, and the default is used.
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
    void SetHasPlayerVisitedRescueCentre(bool hasVisited);

private:
    void StoreGold() const;
    static void Store(std::string_view key, int32_t value);

    int32_t _food;
    int32_t _gold;
    int32_t _water;
    int32_t _mergeLevel;
    bool _hasPlayerVisitedRescueCentre;
};

} // namespace wildmend
