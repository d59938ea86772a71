/*
 * Reads the player's resources from the preference store once, at construction, and serves them
 * from memory afterwards. A change is worked out in 64 bits by Added or Deducted, put in the
 * member and then written through Store or StoreGold. The store is not read again, so a value
 * changed there by other code stays unseen until a new object is built.
 */
#include "persistence/PlayerResources.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/prefs/Prefs.h"
#include "foundation/Constant.h"
#include "persistence/StoredText.h"

namespace wildmend {

namespace {

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Added(int32_t value, int32_t amount) {
    // Widening one operand first makes the sum 64-bit: 2147483647 + 1 gives 2147483648, which
    // Saturate turns back into 2147483647.
    return Saturate(int64_t{value} + amount);
}

int32_t Deducted(int32_t value, int32_t amount) {
    // Leaving early also keeps the clamp below valid, since its upper bound must not lie under 0.
    // From 10, deducting 25 gives -15 and so 0; deducting -5 gives 15 and so 10.
    if (value <= 0) return value;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} - amount, 0, value));
}

// A stored resource; a value that is not a whole number from min to the 32-bit
// limit is damage: it is kept aside and the game goes on with the default.
int32_t ReadResource(std::string_view key, int32_t defaultValue, int32_t min) {
    engine::Prefs* prefs = engine::Prefs::Current();
    if (!prefs->HasKey(key)) return defaultValue;
    auto value = prefs->GetInteger(key);
    if (value && *value >= min && *value <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(*value);
    // The text is left empty because the key exists, and KeepAside then copies the stored value
    // itself. That copy needs the key, so the delete has to follow it.
    StoredText::KeepAside("PlayerResources", key, "",
                          value ? std::to_string(*value) + " is out of range" : std::string("not a whole number"));
    prefs->DeleteKey(key);
    return defaultValue;
}

// As a minimum this admits the whole 32-bit range: a stored -5 is accepted for food but counts as
// damage for gold.
constexpr int32_t ANY = std::numeric_limits<int32_t>::min();

} // namespace

PlayerResources::PlayerResources()
    // NOTE: food and water may go below 0 (a negative addition), gold and the merge level never.
    : _food(ReadResource(FOOD_KEY, Constant::PLAYER_FOOD_DEFAULT, ANY)),
      _gold(ReadResource(GOLD_KEY, Constant::PLAYER_GOLD_DEFAULT, 0)),
      _water(ReadResource(WATER_KEY, Constant::PLAYER_WATER_DEFAULT, ANY)),
      _mergeLevel(ReadResource(MERGE_LEVEL_KEY, 0, 0)),
      _hasPlayerVisitedRescueCentre(engine::Prefs::Current()->GetInt(VISITED_KEY, 0) != 0) {}

void PlayerResources::AddFood(int32_t amount) {
    _food = Added(_food, amount);
    Store(FOOD_KEY, _food);
}
void PlayerResources::AddWater(int32_t amount) {
    _water = Added(_water, amount);
    Store(WATER_KEY, _water);
}

void PlayerResources::AddGold(int32_t amount) {
    _gold = Added(_gold, amount);
    StoreGold();
}

void PlayerResources::DeductFood(int32_t amount) {
    const int32_t before = _food;
    _food = Deducted(_food, amount);
    // Skips the write when nothing changed, as with an amount of 0, a negative amount or a value
    // already at or below 0.
    if (_food != before) Store(FOOD_KEY, _food);
}
void PlayerResources::DeductWater(int32_t amount) {
    const int32_t before = _water;
    _water = Deducted(_water, amount);
    if (_water != before) Store(WATER_KEY, _water);
}

void PlayerResources::DeductGold(int32_t amount) {
    _gold = Deducted(_gold, amount);
    StoreGold();
}

void PlayerResources::IncMergeLevel() {
    // Stays at the highest value, because a further increment would overflow a signed integer.
    if (_mergeLevel == std::numeric_limits<int32_t>::max()) return;
    ++_mergeLevel;
    Store(MERGE_LEVEL_KEY, _mergeLevel);
}

void PlayerResources::SetHasPlayerVisitedRescueCentre(bool hasVisited) {
    if (hasVisited == _hasPlayerVisitedRescueCentre) return;
    _hasPlayerVisitedRescueCentre = hasVisited;
    Store(VISITED_KEY, hasVisited ? 1 : 0);
}

void PlayerResources::StoreGold() const {
    engine::Prefs::Current()->SetInt(GOLD_KEY, _gold);
}

void PlayerResources::Store(std::string_view key, int32_t value) { engine::Prefs::Current()->SetInt(key, value); }

} // namespace wildmend
