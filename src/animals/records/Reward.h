#pragma once
#include <cstdint>

#include "animals/records/CommodityType.h"

namespace wildmend {

// What the player is paid for a rescued animal. A Quantity of 0 or less is
// neither shown nor paid.
struct Reward {
    CommodityType Commodity = CommodityType::Gold;
    int32_t Quantity = 0;
};

} // namespace wildmend
