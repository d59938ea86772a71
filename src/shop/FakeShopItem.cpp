/*
 * Turns a JSON list into shop offers and picks the wording shown for each. LoadAll reads the
 * content and hands it to FromJson, which drops bad entries one by one and returns the rest in
 * list order. Title and Description work on one item at a time and ask the current language first.
 */
#include "shop/FakeShopItem.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/text/Language.h"

namespace wildmend {

using engine::content::ReadText;

namespace {

// Id 2 and field title give the key shop.items.2.title.
std::string ItemKey(const FakeShopItem& item, std::string_view field) {
    return "shop.items." + std::to_string(item.id) + "." + std::string(field);
}

} // namespace

// The fallback is the item's own string, so keep the item alive as long as the returned reference
// is used.
const std::string& FakeShopItem::Title(const FakeShopItem& item) {
    return engine::Language::Current().TextOr(ItemKey(item, "title"), item.title);
}

const std::string& FakeShopItem::Description(const FakeShopItem& item) {
    return engine::Language::Current().TextOr(ItemKey(item, "description"), item.description);
}

std::vector<FakeShopItem> FakeShopItem::FromJson(const nlohmann::ordered_json& json) {
    std::vector<FakeShopItem> items;
    auto list = json.is_object() ? json.find("fakeShopItems") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("FakeShopItems: no \"fakeShopItems\" list; the shop keeps its scene texts");
        return items;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        FakeShopItem item;
        std::string error;
        auto id = engine::content::ReadInt(entry, "id", error);
        if (id) item.id = *id;
        // Reading stops at the first field that fails, so error tells of that one.
        bool ok = id && ReadText(entry, "title", item.title, error) &&
                  ReadText(entry, "description", item.description, error) &&
                  ReadText(entry, "fakePriceUSD", item.fakePriceUSD, error) &&
                  ReadText(entry, "fakePriceEUR", item.fakePriceEUR, error) &&
                  ReadText(entry, "fakePricePLN", item.fakePricePLN, error) &&
                  ReadText(entry, "fakePriceDKK", item.fakePriceDKK, error);
        if (!ok) {
            engine::Log::Error(
                "FakeShopItems: entry " + std::to_string(i) +
                " needs an integer \"id\" and the texts title, description and four prices (" + error +
                "); skipped");
            // No gap is left: with entry 1 skipped, entry 2 lands at index 1 of the result.
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<FakeShopItem> FakeShopItem::LoadAll(std::string_view contentName) {
    auto json = engine::Assets::LoadJson(contentName);
    if (!json) {
        engine::Log::Error("FakeShopItems: " + std::string(contentName) +
                           " could not be read; the shop keeps its scene texts");
        return {};
    }
    return FromJson(*json);
}

} // namespace wildmend
