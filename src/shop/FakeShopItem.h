#pragma once
// One offer of the demo shop, from content (assets/content/FakeShopItems.json,
// list "fakeShopItems"): entries 0 to 2 fill the shop's rows, entry 3 the
// special offer. The price texts are shown as they are; the title and the
// description in the player's language ("shop.items.<id>.title") where the
// text tables know the item, else as the content writes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wildmend {

struct FakeShopItem {
    static constexpr std::string_view CONTENT_NAME = "content/FakeShopItems";

    int32_t id = 0;
    std::string title;
    std::string description;
    std::string fakePriceUSD;
    std::string fakePriceEUR;
    std::string fakePricePLN;
    std::string fakePriceDKK;

    // Missing or unparsable content gives an error line and no items; an entry
    // that is not an object, or lacks a text, is skipped with an error line.
    static std::vector<FakeShopItem> LoadAll(std::string_view contentName = CONTENT_NAME);
    static std::vector<FakeShopItem> FromJson(const nlohmann::ordered_json& json);

    static const std::string& Title(const FakeShopItem& item);
    static const std::string& Description(const FakeShopItem& item);
};

} // namespace wildmend
