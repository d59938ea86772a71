/*
 * Reads a booster's count from the preference store when it is asked for, keeps no copy in memory,
 * and spends through the same clamped addition that rewards use.
 */
#include "persistence/BoosterStock.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"

namespace wildmend {

bool BoosterStock::IsBooster(CommodityType commodity) {
    return std::find(KINDS.begin(), KINDS.end(), commodity) != KINDS.end();
}

std::string BoosterStock::Key(CommodityType booster) {
    return "Booster" + std::string(ToString(booster));
}

int32_t BoosterStock::Count(CommodityType booster) {
    if (!IsBooster(booster)) return 0;
    return std::clamp(engine::Prefs::Current()->GetInt(Key(booster), 0), 0, MAX_COUNT);
}

void BoosterStock::Add(CommodityType booster, int32_t amount) {
    if (!IsBooster(booster)) return;
    // Summed in 64 bits so a huge amount cannot overflow before the clamp: 990 plus 20 gives 1010,
    // stored as 999.
    const int64_t sum = static_cast<int64_t>(Count(booster)) + amount;
    engine::Prefs::Current()->SetInt(Key(booster), static_cast<int>(std::clamp<int64_t>(sum, 0, MAX_COUNT)));
}

bool BoosterStock::Use(CommodityType booster) {
    // Tested first because Add clamps at 0 and would not report an empty stock.
    if (Count(booster) <= 0) return false;
    Add(booster, -1);
    return true;
}

} // namespace wildmend
