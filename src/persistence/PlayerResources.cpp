/*
 * Does the arithmetic on the player's resources so that no sum overflows and no deduction goes
 * below 0. Gold is written to the preference store after every change to it, while food and water
 * start from their defaults in each new object.
 */
#include "persistence/PlayerResources.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "foundation/Constant.h"

namespace wildmend {

namespace {

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Adds in 64 bits and then cuts to the 32-bit range: 2147483000 plus 1000 gives 2147483647.
int32_t Added(int32_t value, int32_t amount) {
    return Saturate(int64_t{value} + amount);
}

int32_t Deducted(int32_t value, int32_t amount) {
    // Also keeps the clamp below valid, as std::clamp is undefined when its upper bound is under
    // its lower one.
    if (value <= 0) return value;
    // With a value of 50, deducting 80 gives -30 and ends at 0; deducting -20 gives 70 and ends at
    // 50.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} - amount, 0, value));
}

} // namespace

PlayerResources::PlayerResources()
    : _food(Constant::PLAYER_FOOD_DEFAULT),
      _gold(engine::Prefs::Current()->GetInt(GOLD_KEY, Constant::PLAYER_GOLD_DEFAULT)),
      _water(Constant::PLAYER_WATER_DEFAULT) {}

void PlayerResources::AddFood(int32_t amount) {
    _food = Added(_food, amount);
}
void PlayerResources::AddWater(int32_t amount) {
    _water = Added(_water, amount);
}

void PlayerResources::AddGold(int32_t amount) {
    _gold = Added(_gold, amount);
    StoreGold();
}

void PlayerResources::DeductFood(int32_t amount) {
    _food = Deducted(_food, amount);
}
void PlayerResources::DeductWater(int32_t amount) {
    _water = Deducted(_water, amount);
}

void PlayerResources::DeductGold(int32_t amount) {
    _gold = Deducted(_gold, amount);
    StoreGold();
}

void PlayerResources::IncMergeLevel() {
    // Stops at the highest value, because going past it would be signed overflow, which is
    // undefined.
    if (_mergeLevel < std::numeric_limits<int32_t>::max()) ++_mergeLevel;
}

void PlayerResources::StoreGold() const {
    engine::Prefs::Current()->SetInt(GOLD_KEY, _gold);
}

} // namespace wildmend
