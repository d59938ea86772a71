#pragma once
// The tile-matching level's boosters the player owns, one count per kind,
// kept in the preference store under "Booster" + the kind's name
// ("BoosterDynamite"). An animal's booster rewards add to it; the level's
// booster bar spends from it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "animals/records/CommodityType.h"

namespace wildmend {

class BoosterStock {
public:
    static constexpr std::array<CommodityType, 4> KINDS = {CommodityType::HorizontalBomb, CommodityType::VerticalBomb,
                                                           CommodityType::Dynamite, CommodityType::ColorBomb};
    // No stock grows beyond this; a bigger reward fills it up to here.
    static constexpr int32_t MAX_COUNT = 999;

    static bool IsBooster(CommodityType commodity);
    static std::string Key(CommodityType booster);

    // 0 for a commodity that is no booster. A stored value that is not a whole
    // number from 0 to MAX_COUNT is damage: kept aside under "<key>.corrupt"
    // with an error line, and none are owned.
    static int32_t Count(CommodityType booster);
    // Adds (a negative amount takes away), kept within 0..MAX_COUNT. Nothing
    // for a commodity that is no booster.
    static void Add(CommodityType booster, int32_t amount);
    // Takes one away; false (and nothing taken) when there is none.
    static bool Use(CommodityType booster);
};

} // namespace wildmend
