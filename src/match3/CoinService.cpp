/*
 * Passes gold changes on to ResourceManager and then sends listeners the balance as read back from
 * it, not one computed here. Taking a pack uses the same path through Add before the demo shop is
 * told. Without a resource manager, changes are dropped and no event is sent.
 */
#include "match3/CoinService.h"

#include "engine/core/Log.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

int32_t CoinService::Balance() const {
    return ResourceManager::Exists() ? ResourceManager::Instance()->PlayerGold() : 0;
}

void CoinService::Spend(int32_t amount) {
    if (!ResourceManager::Exists()) return;
    ResourceManager::Instance()->DeductPlayerGold(amount);
    Notify();
}

bool CoinService::TrySpend(int32_t amount) {
    // CanAfford refuses negative amounts. The second test matters for an amount of 0, which a
    // missing manager's balance of 0 would otherwise cover.
    if (!CanAfford(amount) || !ResourceManager::Exists()) return false;
    Spend(amount);
    return true;
}

void CoinService::Add(int32_t amount) {
    if (!ResourceManager::Exists()) return;
    ResourceManager::Instance()->AddPlayerGold(amount);
    Notify();
}

const std::vector<CoinPack>& CoinService::Packs() {
    // A flag marks the load as done, not a filled list, so content that yields no packs is read
    // once and not on every call.
    if (!_packsLoaded) SetPacks(CoinPack::LoadAll());
    return _packs;
}

void CoinService::SetPacks(std::vector<CoinPack> packs) {
    _packs = std::move(packs);
    _packsLoaded = true;
}

std::string CoinService::PriceOf(const CoinPack& pack) const {
    const MyIAPManager* iap = FakeShopManager::Exists() ? FakeShopManager::Instance()->IapManager() : nullptr;
    return FakeShopManager::PriceForCurrency(pack, iap ? std::string_view(iap->CurrencyCode()) : "");
}

bool CoinService::TakePack(int index) {
    const auto& packs = Packs();
    if (index < 0 || static_cast<size_t>(index) >= packs.size()) {
        engine::Log::Warning("CoinService: no coin pack " + std::to_string(index));
        return false;
    }
    // Copied before Add runs the listeners, since a SetPacks call from one of them would replace
    // the list that packs refers to.
    const int32_t coins = packs[index].coins;
    Add(coins);
    if (FakeShopManager::Exists()) {
        FakeShopManager* shop = FakeShopManager::Instance();
        shop->SendAnalyticsEvent(std::to_string(coins) + std::string(PACK_EVENT_SUFFIX),
                                 FakeShopManager::CurrentSceneField());
        shop->ShowThankYouMessage();
    }
    return true;
}

void CoinService::Notify() {
    BalanceChanged.Invoke(Balance());
}

} // namespace wildmend
