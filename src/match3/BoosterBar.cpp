/*
 * Keeps at most one booster armed, as an index into BoosterStock::KINDS with -1 for none, and
 * redraws the bar from the stock after a change. A press arms, disarms or first buys; the armed
 * slot then stays until another replaces it, ConsumeArmed takes one from the stock, or Disarm
 * drops it with the stock untouched.
 */
#include "match3/BoosterBar.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "match3/CoinService.h"
#include "match3/Match3Sound.h"

namespace wildmend {

std::optional<CommodityType> BoosterBar::Armed() const {
    if (_armed < 0) return std::nullopt;
    return BoosterStock::KINDS[_armed];
}

void BoosterBar::OnBoosterPressed(int slot) {
    if (slot < 0 || slot >= SLOTS) return;
    if (CanUse && !CanUse()) return;
    PlayMatch3Sound(AudioIdentifier::ButtonTap02);
    if (_armed == slot) {
        Disarm();
        return;
    }
    const CommodityType kind = BoosterStock::KINDS[slot];
    // With 0 owned and a price of 60, 60 gold is spent, the count becomes 1 and the slot is armed.
    // A failed purchase returns early, so a slot armed before stays armed.
    if (BoosterStock::Count(kind) <= 0) {
        if (!CoinService::Exists() || !CoinService::Instance()->TrySpend(Prices[slot])) {
            if (NeedsCoins) NeedsCoins();
            return;
        }
        PlayMatch3Sound(AudioIdentifier::Coins);
        BoosterStock::Add(kind, 1);
    }
    _armed = slot;
    Refresh();
}

void BoosterBar::Disarm() {
    _armed = -1;
    Refresh();
}

void BoosterBar::ConsumeArmed() {
    // Use has to come before Disarm, which resets _armed and so loses the kind.
    if (auto kind = Armed()) BoosterStock::Use(*kind);
    Disarm();
}

void BoosterBar::Refresh() {
    for (int i = 0; i < SLOTS; ++i) {
        const Slot& slot = Slots[i];
        const int32_t count = BoosterStock::Count(BoosterStock::KINDS[i]);
        if (slot.Count) slot.Count->SetText(std::to_string(count));
        if (slot.CountBadge) slot.CountBadge->SetActive(count > 0);
        if (slot.Price) slot.Price->SetText(std::to_string(Prices[i]));
        if (slot.PriceBadge) slot.PriceBadge->SetActive(count <= 0);
        if (slot.Armed) slot.Armed->SetActive(i == _armed);
    }
}

} // namespace wildmend
