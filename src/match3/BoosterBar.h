#pragma once
// The level's booster bar: one button per booster kind showing how many the
// player owns, or its price in gold when none is left. A press arms the
// booster (the next tapped cell sets it off, and a line says so) or, with
// none left, asks first what the booster does for its price; bought, it is
// armed at once. Without the gold it asks for the coin shop.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "animals/records/CommodityType.h"
#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"
#include "persistence/BoosterStock.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class BoosterBar : public ComponentKOV {
public:
    static constexpr int SLOTS = static_cast<int>(BoosterStock::KINDS.size());

    struct Slot {
        engine::Ref<engine::SceneObject> Button;
        engine::Ref<engine::Text> Count;
        engine::Ref<engine::SceneObject> CountBadge;
        engine::Ref<engine::Text> Price;
        engine::Ref<engine::SceneObject> PriceBadge;
        // Shown while the booster is armed.
        engine::Ref<engine::SceneObject> Armed;
    };
    // Scene settings, in the order of BoosterStock::KINDS.
    std::array<Slot, SLOTS> Slots;
    std::array<int32_t, SLOTS> Prices{60, 60, 80, 120};
    std::function<void()> NeedsCoins;
    // Asks before buying the booster of the slot; unset, a press buys at once.
    std::function<void(int slot)> AskToBuy;
    // The line shown while a booster is armed, saying how to set it off.
    engine::Ref<engine::SceneObject> Hint;
    engine::Ref<engine::Text> HintText;
    // False while the board may not take a booster (a move is playing, a popup is open).
    std::function<bool()> CanUse;

    void OnBoosterPressed(int slot);
    // Spends the price, adds one and arms it; false (and the coin shop asked
    // for) without the gold.
    bool BuyAndArm(int slot);
    // The booster's name, what it does and how to set it off, in the player's language.
    static const std::string& NameOf(CommodityType booster);
    static const std::string& WhatItDoes(CommodityType booster);
    static const std::string& HowToUse(CommodityType booster);
    std::optional<CommodityType> Armed() const;
    void Disarm();
    // Arms a kept booster again (a level brought back), when the stock has one.
    void ArmKept(CommodityType kind);
    // Takes the armed booster from the stock once it went off.
    void ConsumeArmed();
    void Refresh();

protected:
    void Start() override { Refresh(); }

private:
    int _armed = -1;
};

} // namespace wildmend
