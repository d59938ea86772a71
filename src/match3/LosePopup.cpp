/*
 * Handles the choices after a lost level. Each handler returns unless the popup is shown, and
 * calls Hide before passing control on, so a callback may open something else without this popup
 * closing over it.
 */
#include "match3/LosePopup.h"

#include <string>

#include "engine/ui/Text.h"
#include "flow/GuiManager.h"
#include "match3/CoinService.h"
#include "match3/Match3Sound.h"

namespace wildmend {

void LosePopup::OnShow() {
    if (PriceText) PriceText->SetText(std::to_string(ExtraMovesPrice));
}

void LosePopup::OnBuyMoves() {
    if (!IsShown()) return;
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    // With 99 gold and a price of 100 nothing is spent, and the popup stays open while coins are
    // asked for.
    if (!CoinService::Exists() || !CoinService::Instance()->TrySpend(ExtraMovesPrice)) {
        if (NeedsCoins) NeedsCoins();
        return;
    }
    PlayMatch3Sound(AudioIdentifier::Coins);
    Hide();
    if (MovesBought) MovesBought(EXTRA_MOVES);
}

void LosePopup::OnRetry() {
    if (!IsShown()) return;
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    Hide();
    if (Retry) Retry();
}

void LosePopup::OnLeave() {
    if (!IsShown()) return;
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    Hide();
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
}

} // namespace wildmend
