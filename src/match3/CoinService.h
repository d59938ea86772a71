#pragma once
// The level's coins, which are the player's gold: the balance, spending and
// the free coin packs. It lives in the boot scene, so the other screens reach
// it while the level is not loaded (the rescue centre's timer skip spends
// through it):
//
//   if (CoinService::Exists()) CoinService::Instance()->Spend(100);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiEvent.h"
#include "foundation/PersistentSceneSingleton.h"
#include "match3/CoinPack.h"

namespace wildmend {

class CoinService : public PersistentSceneSingleton<CoinService> {
public:
    static constexpr std::string_view PACK_EVENT_SUFFIX = "CoinsPackagePurchased";

    // The player's gold; 0 without a resource manager.
    int32_t Balance() const;
    bool CanAfford(int32_t amount) const { return amount >= 0 && Balance() >= amount; }
    // Deducts whatever the balance (gold never goes below 0), then tells the listeners.
    void Spend(int32_t amount);
    // Spends only when the balance covers the amount; false (and nothing
    // spent) otherwise.
    bool TrySpend(int32_t amount);
    void Add(int32_t amount);

    // The packs, from content on first use unless set.
    const std::vector<CoinPack>& Packs();
    void SetPacks(std::vector<CoinPack> packs);
    // The pack's price in the store currency (dollars until it is known).
    std::string PriceOf(const CoinPack& pack) const;
    // Adds the pack's coins, sends "<coins>CoinsPackagePurchased" with the
    // current scene through the demo shop and shows its thank-you message.
    // False for an index that is no pack.
    bool TakePack(int index);

    // The new balance, after every change made through the service.
    engine::UiEvent<int32_t> BalanceChanged;

private:
    void Notify();

    std::vector<CoinPack> _packs;
    bool _packsLoaded = false;
};

} // namespace wildmend
