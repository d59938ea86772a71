/*
 * Keeps track of which booster is armed and draws every slot from that and from the stock. A press
 * toggles a booster that is owned, or leads to a purchase through AskToBuy or straight to
 * BuyAndArm. Arming takes nothing from the stock; ConsumeArmed does that once the booster is used.
 */
#include "match3/BoosterBar.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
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
    // A second press on the armed booster puts it back, at no cost.
    if (_armed == slot) {
        Disarm();
        return;
    }
    const CommodityType kind = BoosterStock::KINDS[slot];
    if (BoosterStock::Count(kind) <= 0) {
        if (AskToBuy)
            AskToBuy(slot);
        else
            BuyAndArm(slot);
        return;
    }
    _armed = slot;
    Refresh();
}

// Checks slot and CanUse again, because it can also be called later, after the player was asked.
bool BoosterBar::BuyAndArm(int slot) {
    if (slot < 0 || slot >= SLOTS) return false;
    if (CanUse && !CanUse()) return false;
    // Without a coin service nothing is spent and the player is treated as short of coins.
    if (!CoinService::Exists() || !CoinService::Instance()->TrySpend(Prices[slot])) {
        if (NeedsCoins) NeedsCoins();
        return false;
    }
    PlayMatch3Sound(AudioIdentifier::Coins);
    BoosterStock::Add(BoosterStock::KINDS[slot], 1);
    _armed = slot;
    Refresh();
    return true;
}

namespace {

// The booster's texts sit under "level.boosters.<name>".
const std::string& BoosterText(CommodityType booster, std::string_view what) {
    static const std::string none;
    std::string_view name;
    switch (booster) {
    case CommodityType::HorizontalBomb: name = "rowClearer"; break;
    case CommodityType::VerticalBomb: name = "columnClearer"; break;
    case CommodityType::Dynamite: name = "dynamite"; break;
    case CommodityType::ColorBomb: name = "colourBomb"; break;
    default: return none;
    }
    return engine::Tr("level.boosters." + std::string(name) + "." + std::string(what));
}

} // namespace

const std::string& BoosterBar::NameOf(CommodityType booster) { return BoosterText(booster, "name"); }

const std::string& BoosterBar::WhatItDoes(CommodityType booster) { return BoosterText(booster, "does"); }

const std::string& BoosterBar::HowToUse(CommodityType booster) { return BoosterText(booster, "use"); }

// Does nothing for a kind that has no slot or no stock, and leaves what was armed as it is.
void BoosterBar::ArmKept(CommodityType kind) {
    for (int slot = 0; slot < SLOTS; ++slot)
        if (BoosterStock::KINDS[slot] == kind && BoosterStock::Count(kind) > 0) {
            _armed = slot;
            Refresh();
        }
}

void BoosterBar::Disarm() {
    _armed = -1;
    Refresh();
}

void BoosterBar::ConsumeArmed() {
    // Used before disarming, which forgets the kind; the refresh in Disarm then shows the lower
    // count.
    if (auto kind = Armed()) BoosterStock::Use(*kind);
    Disarm();
}

// Has to follow any change to _armed or the stock, as nothing here updates by itself.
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
    if (Hint) Hint->SetActive(_armed >= 0);
    if (HintText && _armed >= 0) HintText->SetText(HowToUse(BoosterStock::KINDS[_armed]));
}

} // namespace wildmend
