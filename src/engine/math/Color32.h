#pragma once

#include <cstdint>
#include <iosfwd>

namespace engine {

// A colour as 8-bit RGBA, as pixels and textures store it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}

    constexpr bool operator==(const Color32&) const = default;
};

std::ostream& operator<<(std::ostream& out, Color32 c);

} // namespace engine
