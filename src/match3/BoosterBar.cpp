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

bool BoosterBar::BuyAndArm(int slot) {
    if (slot < 0 || slot >= SLOTS) return false;
    if (CanUse && !CanUse()) return false;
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

std::string_view BoosterBar::NameOf(CommodityType booster) {
    switch (booster) {
    case CommodityType::HorizontalBomb: return "Row clearer";
    case CommodityType::VerticalBomb: return "Column clearer";
    case CommodityType::Dynamite: return "Dynamite";
    case CommodityType::ColorBomb: return "Colour bomb";
    default: return "";
    }
}

std::string_view BoosterBar::WhatItDoes(CommodityType booster) {
    switch (booster) {
    case CommodityType::HorizontalBomb: return "Clears the whole row of the tile you tap, for no move.";
    case CommodityType::VerticalBomb: return "Clears the whole column of the tile you tap, for no move.";
    case CommodityType::Dynamite: return "Blows up the tile you tap and the eight around it, for no move.";
    case CommodityType::ColorBomb: return "Clears every tile like the one you tap, for no move.";
    default: return "";
    }
}

std::string_view BoosterBar::HowToUse(CommodityType booster) {
    switch (booster) {
    case CommodityType::HorizontalBomb: return "Tap a tile to clear its row";
    case CommodityType::VerticalBomb: return "Tap a tile to clear its column";
    case CommodityType::Dynamite: return "Tap a tile to blow it up";
    case CommodityType::ColorBomb: return "Tap a tile to clear all like it";
    default: return "";
    }
}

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
    if (Hint) Hint->SetActive(_armed >= 0);
    if (HintText && _armed >= 0) HintText->SetText(std::string(HowToUse(BoosterStock::KINDS[_armed])));
}

} // namespace wildmend
