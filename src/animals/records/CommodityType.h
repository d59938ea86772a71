#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

// What a reward pays. The name of a value is also the name of its picture asset.
// Gold, water and food are paid to the resources; the boosters to the
// tile-matching level's booster stock.
enum class CommodityType : int32_t {
    Gold = 0,
    Water = 1,
    Food = 2,
    HorizontalBomb = 3,
    VerticalBomb = 4,
    Dynamite = 5,
    ColorBomb = 6,
};

inline constexpr std::array<CommodityType, 7> COMMODITY_TYPE_VALUES = {
    CommodityType::Gold,           CommodityType::Water,        CommodityType::Food,
    CommodityType::HorizontalBomb, CommodityType::VerticalBomb, CommodityType::Dynamite,
    CommodityType::ColorBomb};

std::string_view ToString(CommodityType commodity);
std::optional<CommodityType> ParseCommodityType(std::string_view name);

} // namespace wildmend
