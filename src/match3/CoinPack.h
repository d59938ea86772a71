#pragma once
// One free coin pack of the level's coin shop, from content
// (assets/content/CoinPacks.json, list "coinPacks"). The four price texts are
// shown as they are, priced by the demo shop's currency rule.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wildmend {

struct CoinPack {
    static constexpr std::string_view CONTENT_NAME = "content/CoinPacks";
    // No pack gives more; a bigger number in content is an error, not a fortune.
    static constexpr int32_t MAX_COINS = 1000000;

    int32_t coins = 0;
    std::string title;
    std::string fakePriceUSD;
    std::string fakePriceEUR;
    std::string fakePricePLN;
    std::string fakePriceDKK;

    // Missing or unparsable content gives an error line and no packs; an entry
    // that is not an object, lacks a text or has no coin amount from 1 to
    // MAX_COINS is skipped with an error line.
    static std::vector<CoinPack> LoadAll(std::string_view contentName = CONTENT_NAME);
    static std::vector<CoinPack> FromJson(const nlohmann::ordered_json& json);
};

} // namespace wildmend
