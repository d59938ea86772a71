/*
 * Maps commodities to names and back; ParseCommodityType reuses ToString, so the two directions
 * cannot disagree on a spelling.
 */
#include "animals/records/CommodityType.h"

namespace wildmend {

std::string_view ToString(CommodityType commodity) {
    switch (commodity) {
    case CommodityType::Gold:
        return "Gold";
    case CommodityType::Water:
        return "Water";
    case CommodityType::Food:
        return "Food";
    case CommodityType::HorizontalBomb:
        return "HorizontalBomb";
    case CommodityType::VerticalBomb:
        return "VerticalBomb";
    case CommodityType::Dynamite:
        return "Dynamite";
    case CommodityType::ColorBomb:
        return "ColorBomb";
    }
    // No listed value gets here, so an empty name never matches in ParseCommodityType and yields
    // nothing, as an unknown one does.
    return "";
}

std::optional<CommodityType> ParseCommodityType(std::string_view name) {
    for (CommodityType value : COMMODITY_TYPE_VALUES)
        if (ToString(value) == name) return value;
    return std::nullopt;
}

} // namespace wildmend
