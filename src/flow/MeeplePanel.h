#pragma once
// What the guide panels of the map and the rescue centre share: who may speak in
// the speech bubble and the pictures each guide is shown with. Each panel keeps
// its own choice of lines and its own bubble.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "foundation/ComponentKOV.h"

namespace wildmend {

class MeeplePanel : public ComponentKOV {
public:
    enum class RcMeepleType : int32_t { Admin = 0, Nurse = 1, Vet = 2, Driver = 3, NumTypes = 4, Null = -1 };
    enum class MeepleTextState : int32_t { Idle = 0, Playing = 1, AtEnd = 2, NumStates = 3, Null = -1 };

    struct MeepleData {
        RcMeepleType Type = RcMeepleType::Null;
        engine::Sprite SprMeeple;
        std::vector<engine::Sprite> SprVariants;
        // Swaps the picture with a uniformly chosen variant or keeps it: each of
        // the n + 1 pictures is equally likely to be shown next.
        void Shuffle();
    };

    // "" for Null.
    static std::string_view MeepleName(RcMeepleType type);

    // The guide's picture for its next line; a guide without pictures is logged
    // and gets none.
    engine::Sprite GetMeepleSprite(RcMeepleType type);

protected:
    // The first entry of each guide counts.
    void KeepMeeples(const std::vector<MeepleData>& meeples);

private:
    std::map<RcMeepleType, MeepleData> _dictMeeples;
};

} // namespace wildmend
