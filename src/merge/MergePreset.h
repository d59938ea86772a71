#pragma once
// One brick level: the item's icon, its title and its price in the store.
#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Language.h"

namespace wildmend {

struct MergePreset {
    engine::Sprite Icon;
    std::string Title = "Title";
    int64_t RawPrice = 0;
    // Each purchase after the second costs this much more than the one before.
    float priceGrothFactor = 1.2f;
    // 0 until bought since the last reset.
    int64_t price = 0;

    int64_t Price() const { return price != 0 ? price : RawPrice; }
    // The title in the player's language: the tables know the items by their icon.
    const std::string& ShownTitle() const {
        return engine::Language::Current().TextOr("treatment.items." + Icon.Name(), Title);
    }
    void SetPrice(int64_t value) { price = value; }
};

} // namespace wildmend
