#include "match3/CoinPack.h"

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

bool ReadCoins(const nlohmann::ordered_json& entry, int32_t& out) {
    auto it = entry.find("coins");
    if (it == entry.end() || !it->is_number_integer()) return false;
    // Compared as 64 bits first: a huge number must not wrap into range.
    if (it->is_number_unsigned()) {
        auto value = it->get<uint64_t>();
        if (value < 1 || value > static_cast<uint64_t>(CoinPack::MAX_COINS)) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    auto value = it->get<int64_t>();
    if (value < 1 || value > CoinPack::MAX_COINS) return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

std::vector<CoinPack> CoinPack::FromJson(const nlohmann::ordered_json& json) {
    std::vector<CoinPack> packs;
    auto list = json.is_object() ? json.find("coinPacks") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("CoinPacks: no \"coinPacks\" list; the coin shop has no packs");
        return packs;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        CoinPack pack;
        bool ok = entry.is_object() && ReadCoins(entry, pack.coins) && ReadText(entry, "title", pack.title) &&
                  ReadText(entry, "fakePriceUSD", pack.fakePriceUSD) &&
                  ReadText(entry, "fakePriceEUR", pack.fakePriceEUR) &&
                  ReadText(entry, "fakePricePLN", pack.fakePricePLN) &&
                  ReadText(entry, "fakePriceDKK", pack.fakePriceDKK);
        if (!ok) {
            engine::Log::Error("CoinPacks: entry " + std::to_string(i) +
                               " needs \"coins\" from 1 to " + std::to_string(MAX_COINS) +
                               " and the texts title and four prices; skipped");
            continue;
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

std::vector<CoinPack> CoinPack::LoadAll(std::string_view contentName) {
    auto json = engine::Assets::LoadJson(contentName);
    if (!json) {
        engine::Log::Error("CoinPacks: " + std::string(contentName) +
                           " could not be read; the coin shop has no packs");
        return {};
    }
    return FromJson(*json);
}

} // namespace wildmend
