/*
 * Keeps one set of pictures per guide type and reshuffles that set whenever a picture is asked
 * for.
 */
#include "flow/MeeplePanel.h"

#include <utility>

#include "engine/core/Random.h"

namespace wildmend {

void MeeplePanel::MeepleData::Shuffle() {
    const int n = static_cast<int>(SprVariants.size());
    if (n <= 0) return;
    // The upper bound is exclusive, and -1 means keep the picture. With two variants the draw is
    // -1, 0 or 1, a third each. The swap puts the old picture in the variant's slot, so none is
    // lost.
    const int r = engine::Random::Range(-1, n);
    if (r >= 0) std::swap(SprMeeple, SprVariants[static_cast<size_t>(r)]);
}

std::string_view MeeplePanel::MeepleName(RcMeepleType type) {
    switch (type) {
    case RcMeepleType::Admin: return "Admin";
    case RcMeepleType::Nurse: return "Nurse";
    case RcMeepleType::Vet: return "Vet";
    case RcMeepleType::Driver: return "Driver";
    default: return "";
    }
}

void MeeplePanel::KeepMeeples(const std::vector<MeepleData>& meeples) {
    // try_emplace leaves an existing entry untouched, also across repeated calls.
    for (const MeepleData& data : meeples) _dictMeeples.try_emplace(data.Type, data);
}

engine::Sprite MeeplePanel::GetMeepleSprite(RcMeepleType type) {
    auto it = _dictMeeples.find(type);
    if (it == _dictMeeples.end()) {
        DisplayOutput("GetMeepleSprite: meeple type not found!", true);
        return {};
    }
    // Shuffles the stored entry itself, so the next call starts from this result.
    it->second.Shuffle();
    return it->second.SprMeeple;
}

} // namespace wildmend
