/*
 * Reads the coin packs from JSON and keeps the valid entries in content order. LoadAll fetches the
 * document and hands it to FromJson, which checks the list and then each entry. A bad entry costs
 * only itself, while a missing document or list leaves the result empty, so callers have to cope
 * with no packs.
 */
#include "match3/CoinPack.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"

namespace wildmend {

using engine::content::ReadText;

std::vector<CoinPack> CoinPack::FromJson(const nlohmann::ordered_json& json) {
    std::vector<CoinPack> packs;
    auto list = json.is_object() ? json.find("coinPacks") : json.end();
    // For a non-object the first test ends the condition, so the placeholder iterator is neither
    // compared nor dereferenced.
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("CoinPacks: no \"coinPacks\" list; the coin shop has no packs");
        return packs;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        CoinPack pack;
        std::string error;
        auto coins = engine::content::ReadInt(entry, "coins", error, 1, MAX_COINS);
        if (coins) pack.coins = *coins;
        // The chain stops at the first field that fails, so no later read can overwrite its error
        // text.
        bool ok = coins && ReadText(entry, "title", pack.title, error) &&
                  ReadText(entry, "fakePriceUSD", pack.fakePriceUSD, error) &&
                  ReadText(entry, "fakePriceEUR", pack.fakePriceEUR, error) &&
                  ReadText(entry, "fakePricePLN", pack.fakePricePLN, error) &&
                  ReadText(entry, "fakePriceDKK", pack.fakePriceDKK, error);
        if (!ok) {
            engine::Log::Error("CoinPacks: entry " + std::to_string(i) + " needs \"coins\" from 1 to " +
                               std::to_string(MAX_COINS) + " and the texts title and four prices (" + error +
                               "); skipped");
            // Later packs move up: if entry 1 of three is bad, entry 2 becomes pack 1, which is
            // the index the shop rows and TakePack use.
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
