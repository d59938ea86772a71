#pragma once
// The saved form of one board cell.
#include <cstdint>

namespace wildmend {

struct BrickState {
    int32_t level = -1;
    // 0 when the brick is open, 1 while it is still a closed box; -1 for no brick.
    int32_t open = -1;
    int32_t type = -1;

    BrickState() = default;
    // All three fields set to value (-1: an empty cell).
    explicit BrickState(int32_t value) : level(value), open(value), type(value) {}
    BrickState(int32_t level, bool isOpen, int32_t type) : level(level), open(isOpen ? 0 : 1), type(type) {}

    bool IsEmpty() const { return level < 0; }
    friend bool operator==(const BrickState&, const BrickState&) = default;
};

} // namespace wildmend
