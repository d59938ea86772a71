/*
 * Fills the coin shop's rows from the coin service's packs and passes a tap on a row back to that
 * service. Refresh writes all labels at start and at each showing, while a listener on
 * BalanceChanged keeps the balance label current in between.
 */
#include "match3/CoinShopPopup.h"

#include <cctype>
#include <string>

#include "engine/text/Language.h"
#include "engine/ui/Text.h"
#include "foundation/Helper.h"
#include "match3/CoinPack.h"
#include "match3/CoinService.h"
#include "match3/Match3Sound.h"

namespace wildmend {

namespace {

// A pack's title in the player's language, keyed by its English title in
// lowerCamel ("Handful of Coins" -> "level.coinShop.packs.handfulOfCoins");
// a pack the tables do not know keeps the content's title.
const std::string& Title(const CoinPack& pack) {
    std::string key = "level.coinShop.packs.";
    bool upper = false;
    for (char c : pack.title) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        // The key ends in a dot only before the title's first letter, so that letter alone is
        // lowered.
        const bool first = key.back() == '.';
        key += first ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                     : upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return engine::Language::Current().TextOr(key, pack.title);
}

} // namespace

void CoinShopPopup::Start() {
    if (CoinService::Exists()) {
        engine::Ref<CoinShopPopup> self(this);
        // The coin service lives in the boot scene and can outlast this popup, so the listener
        // checks self before it touches the label.
        _balanceSubscription = CoinService::Instance()->BalanceChanged.AddListener([self](int32_t balance) {
            if (self && self->BalanceText) self->BalanceText->SetText(Helper::FormatN0(balance));
        });
    }
    Refresh();
}

void CoinShopPopup::OnDestroy() {
    if (_balanceSubscription && CoinService::Exists())
        CoinService::Instance()->BalanceChanged.RemoveListener(_balanceSubscription);
    _balanceSubscription = 0;
}

void CoinShopPopup::OnShow() {
    // The store's currency may have become known since the last time.
    Refresh();
}

void CoinShopPopup::Refresh() {
    if (!CoinService::Exists()) return;
    CoinService* coins = CoinService::Instance();
    const auto& packs = coins->Packs();
    // Rows without a pack are blanked and priced "-", so content with fewer packs leaves no old
    // text; packs beyond the last row are not shown.
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        const CoinPack* pack = i < packs.size() ? &packs[i] : nullptr;
        if (row.Title) row.Title->SetText(pack ? Title(*pack) : std::string());
        if (row.Coins) row.Coins->SetText(pack ? Helper::FormatN0(pack->coins) : std::string());
        if (row.Price) row.Price->SetText(pack ? coins->PriceOf(*pack) : std::string("-"));
    }
    if (BalanceText) BalanceText->SetText(Helper::FormatN0(coins->Balance()));
}

void CoinShopPopup::OnTakePack(int index) {
    if (!IsShown() || !CoinService::Exists()) return;
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    // The coin sound plays only for an index the service accepts. The balance label follows
    // through the listener.
    if (CoinService::Instance()->TakePack(index)) PlayMatch3Sound(AudioIdentifier::Coins);
}

} // namespace wildmend
