/*
 * Gives the tile, special and blocker enums their text names and reads tile kinds and specials
 * back from text. Parsing compares against ToString, so each spelling stands in one place and both
 * directions agree.
 */
#include "match3/model/Tile.h"

namespace wildmend::match3 {

std::string_view ToString(TileKind kind) {
    switch (kind) {
    case TileKind::None:
        return "None";
    case TileKind::Paw:
        return "Paw";
    case TileKind::Leaf:
        return "Leaf";
    case TileKind::Bone:
        return "Bone";
    case TileKind::Carrot:
        return "Carrot";
    case TileKind::Fish:
        return "Fish";
    case TileKind::Acorn:
        return "Acorn";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "";
}

std::string_view ToString(Special special) {
    switch (special) {
    case Special::None:
        return "None";
    case Special::HorizontalBomb:
        return "HorizontalBomb";
    case Special::VerticalBomb:
        return "VerticalBomb";
    case Special::Dynamite:
        return "Dynamite";
    case Special::ColorBomb:
        return "ColorBomb";
    }
    return "";
}

std::string_view ToString(Blocker blocker) {
    switch (blocker) {
    case Blocker::None:
        return "None";
    case Blocker::Crate:
        return "Crate";
    case Blocker::Ice:
        return "Ice";
    }
    return "";
}

// The match is exact: "Paw" is found, "paw" is not. "None" gives nothing, as TILE_KINDS leaves it
// out.
std::optional<TileKind> ParseTileKind(std::string_view name) {
    for (TileKind kind : TILE_KINDS)
        if (ToString(kind) == name) return kind;
    return std::nullopt;
}

// A new special must be added to this list too, or its name will not parse.
std::optional<Special> ParseSpecial(std::string_view name) {
    for (Special special : {Special::HorizontalBomb, Special::VerticalBomb, Special::Dynamite, Special::ColorBomb})
        if (ToString(special) == name) return special;
    return std::nullopt;
}

} // namespace wildmend::match3
