#pragma once
// The lose popup: five more moves for gold, a retry, or leaving. Leaving goes
// back to the map and changes no animal; the level decides what a retry and
// the extra moves do through the two callbacks.
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "match3/Match3Popup.h"

namespace engine {
class Text;
}

namespace wildmend {

class LosePopup : public Match3Popup {
public:
    static constexpr int EXTRA_MOVES = 5;

    // Scene settings.
    int32_t ExtraMovesPrice = 100;
    // The buy button's price label.
    engine::Ref<engine::Text> PriceText;

    // Called after the gold was spent, with EXTRA_MOVES.
    std::function<void(int)> MovesBought;
    std::function<void()> Retry;
    // Called instead of a purchase when the gold does not cover the price.
    std::function<void()> NeedsCoins;

    // Spends ExtraMovesPrice through the coin service when the balance covers
    // it, closes and hands over the moves; otherwise asks for coins.
    void OnBuyMoves();
    void OnRetry();
    void OnLeave();

protected:
    void OnShow() override;
};

} // namespace wildmend
