#pragma once
// What a cell of the tile-matching board holds.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend::match3 {

// The six tile kinds; the name of a kind, after "Tile", is its picture.
enum class TileKind : int8_t { None = -1, Paw = 0, Leaf, Bone, Carrot, Fish, Acorn };
inline constexpr int TILE_KIND_COUNT = 6;
inline constexpr std::array<TileKind, TILE_KIND_COUNT> TILE_KINDS = {
    TileKind::Paw, TileKind::Leaf, TileKind::Bone, TileKind::Carrot, TileKind::Fish, TileKind::Acorn};

// A special tile, and also what cleared a cell (None: a plain match) and the
// four booster kinds. Names match the pictures.
enum class Special : int8_t { None = 0, HorizontalBomb, VerticalBomb, Dynamite, ColorBomb };

// Crates fill a cell (no tile, tiles do not fall through) and break from a
// match beside them or a blast on them; ice lies under a tile and breaks when
// that tile is cleared. Either may take several hits (layers).
enum class Blocker : int8_t { None = 0, Crate, Ice };

struct Cell {
    bool hole = true; // not part of the board
    TileKind kind = TileKind::None; // None on a colour bomb, a crate or an empty cell
    Special special = Special::None;
    Blocker blocker = Blocker::None;
    int8_t layers = 0; // hits the blocker still takes

    bool IsCrate() const { return blocker == Blocker::Crate; }
    // A tile that can be swapped and cleared sits here.
    bool HasTile() const {
        return !hole && !IsCrate() && (kind != TileKind::None || special == Special::ColorBomb);
    }
    // A tile may come to rest here.
    bool Holds() const { return !hole && !IsCrate(); }
    bool operator==(const Cell&) const = default;
};

std::string_view ToString(TileKind kind);
std::string_view ToString(Special special);
std::string_view ToString(Blocker blocker);
std::optional<TileKind> ParseTileKind(std::string_view name);
std::optional<Special> ParseSpecial(std::string_view name);

} // namespace wildmend::match3
