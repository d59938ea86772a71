/*
 * Exact integer arithmetic on x and y, almost all of it constexpr so that it can run at compile
 * time. The compound operators are built on the plain ones, so each formula is written once.
 * Comparison and std::hash read the same two fields, so equal vectors hash equally, as unordered
 * containers require.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace engine {

// A 2D integer vector: grid cells, pixel sizes. Hashable and ordered, so it can key both
// unordered_map and map (ordered by x, then y).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    // Only declared here, because the struct is still incomplete inside its own body; the inline
    // constexpr definitions follow it.
    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // The sum must fit in an int: with 32 bits, (30000, 30000) gives 1,800,000,000, already near
    // the limit.
    constexpr int SqrMagnitude() const { return x * x + y * y; }

    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr Vector2Int& operator*=(int s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr auto operator<=>(const Vector2Int&) const = default;

    // Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
};

constexpr Vector2Int operator*(int s, Vector2Int v) {
    return v * s;
}

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

std::ostream& operator<<(std::ostream& out, Vector2Int v);

} // namespace engine

template <> struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // The uint32_t step stops a negative y from sign-extending over the half that holds x: (1,
        // -1) packs to 0x00000001FFFFFFFF.
        std::uint64_t packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                               static_cast<std::uint32_t>(v.y);
        return std::hash<std::uint64_t>{}(packed);
    }
};
