/*
 * Reads and writes the booster counts straight in the preference store, with no copy in memory.
 * Add and Use both start from Count, so a damaged value is dealt with before anything is built on
 * it.
 */
#include "persistence/BoosterStock.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "persistence/StoredText.h"

namespace wildmend {

bool BoosterStock::IsBooster(CommodityType commodity) {
    return std::find(KINDS.begin(), KINDS.end(), commodity) != KINDS.end();
}

std::string BoosterStock::Key(CommodityType booster) {
    return "Booster" + std::string(ToString(booster));
}

int32_t BoosterStock::Count(CommodityType booster) {
    if (!IsBooster(booster)) return 0;
    engine::Prefs* prefs = engine::Prefs::Current();
    const std::string key = Key(booster);
    if (!prefs->HasKey(key)) return 0;
    auto value = prefs->GetInteger(key);
    if (value && *value >= 0 && *value <= MAX_COUNT) return static_cast<int32_t>(*value);
    // Nothing the game writes is out of this range: damage, kept aside once, and none owned.
    StoredText::KeepAside("BoosterStock", key, "",
                          value ? std::to_string(*value) + " is out of range" : std::string("not a whole number"));
    // With the key gone, later reads stop at HasKey and the same damage is not reported again.
    prefs->DeleteKey(key);
    return 0;
}

void BoosterStock::Add(CommodityType booster, int32_t amount) {
    if (!IsBooster(booster)) return;
    // Summed in 64 bits so a huge reward cannot overflow before the clamp: 990 plus 20 is stored
    // as 999, and 3 minus 5 as 0.
    const int64_t sum = static_cast<int64_t>(Count(booster)) + amount;
    engine::Prefs::Current()->SetInt(Key(booster), static_cast<int>(std::clamp<int64_t>(sum, 0, MAX_COUNT)));
}

bool BoosterStock::Use(CommodityType booster) {
    if (Count(booster) <= 0) return false;
    Add(booster, -1);
    return true;
}

} // namespace wildmend
