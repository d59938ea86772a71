#pragma once
// Asks before a booster the player does not own is bought: its picture, what
// it does and its price in gold, with a buy button and a close button.
#include <cstdint>
#include <functional>
#include <optional>

#include "animals/records/CommodityType.h"
#include "engine/core/Ref.h"
#include "match3/Match3Popup.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace wildmend {

class BoosterOfferPopup : public Match3Popup {
public:
    // Scene settings.
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> Price;
    // The buy button's answer for the booster of that slot.
    std::function<void(int slot)> Buy;

    void Ask(int slot, CommodityType kind, int32_t price);
    void OnBuyPressed();
    // The booster asked about while shown.
    std::optional<CommodityType> Asked() const;
    int32_t AskedPrice() const { return _price; }

private:
    int _slot = -1;
    CommodityType _kind{};
    int32_t _price = 0;
};

} // namespace wildmend
