/*
 * Exact integer arithmetic on three components, with comparison and hashing so that the vector can
 * serve as a container key. The compound operators reuse the plain ones, and equality and the hash
 * read the same three fields, so equal keys hash equally.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace engine {

// A 3D integer vector. Hashable and ordered (by x, then y, then z).
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    // Forward is +z, so converting these constants to Vector3 gives the constants of the same
    // names there.
    static const Vector3Int forward;
    static const Vector3Int back;

    // Computed in int, so the three squares together must stay within its range.
    constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }

    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3Int& operator+=(Vector3Int o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(Vector3Int o) { return *this = *this - o; }
    constexpr Vector3Int& operator*=(int s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3Int&) const = default;
    // The defaulted comparison follows declaration order, so moving a field would change how
    // sorted containers iterate.
    constexpr auto operator<=>(const Vector3Int&) const = default;
};

constexpr Vector3Int operator*(int s, Vector3Int v) {
    return v * s;
}

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

std::ostream& operator<<(std::ostream& out, Vector3Int v);

} // namespace engine

template <> struct std::hash<engine::Vector3Int> {
    std::size_t operator()(engine::Vector3Int v) const noexcept {
        // Each step mixes shifted copies of the running hash into the next component, which makes
        // position count. A plain XOR of the three would give (1, 2, 0) and (2, 1, 0) the same
        // hash. The arithmetic is unsigned, so overflow simply wraps.
        std::size_t h = std::hash<int>{}(v.x);
        h ^= std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<int>{}(v.z) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
