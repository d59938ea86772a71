/*
 * Shows one booster with its price and reports the purchase through Buy, leaving the spending to
 * whoever set that callback. Ask fills in and opens the popup, and _slot holds the open question.
 */
#include "match3/BoosterOfferPopup.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Language.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/BoosterBar.h"
#include "match3/Match3Sound.h"

namespace wildmend {

void BoosterOfferPopup::Ask(int slot, CommodityType kind, int32_t price) {
    _slot = slot;
    _kind = kind;
    _price = price;
    if (Picture) Picture->SetSprite(engine::Sprite::Load(ToString(kind)));
    if (Title) Title->SetText(BoosterBar::NameOf(kind));
    if (Description) Description->SetText(BoosterBar::WhatItDoes(kind));
    if (Price) Price->SetText(engine::TrFormat("level.offer.buyFor", {price}));
    PlayMatch3Sound(AudioIdentifier::PopupOpen);
    Show();
}

std::optional<CommodityType> BoosterOfferPopup::Asked() const {
    if (!IsShown() || _slot < 0) return std::nullopt;
    return _kind;
}

void BoosterOfferPopup::OnBuyPressed() {
    if (!IsShown() || _slot < 0) return;
    const int slot = _slot;
    // Forgetting the slot makes a second press do nothing. Hiding comes before Buy, so the
    // callback finds the popup closed.
    _slot = -1;
    Hide();
    if (Buy) Buy(slot);
}

} // namespace wildmend
