#pragma once
#include <cstdint>

namespace engine {

// The game's one random source: uniform draws, repeatable for a given seed.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

} // namespace engine
