#include "shop/FakeShopItem.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace wildmend {

namespace {

bool ReadText(const nlohmann::ordered_json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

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
        bool ok = entry.is_object() && entry.contains("id") && entry["id"].is_number_integer();
        if (ok) item.id = entry["id"].get<int32_t>();
        ok = ok && ReadText(entry, "title", item.title) && ReadText(entry, "description", item.description) &&
             ReadText(entry, "fakePriceUSD", item.fakePriceUSD) &&
             ReadText(entry, "fakePriceEUR", item.fakePriceEUR) &&
             ReadText(entry, "fakePricePLN", item.fakePricePLN) &&
             ReadText(entry, "fakePriceDKK", item.fakePriceDKK);
        if (!ok) {
            engine::Log::Error(
                "FakeShopItems: entry " + std::to_string(i) +
                " needs an integer \"id\" and the texts title, description and four prices; skipped");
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
