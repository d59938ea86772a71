/*
 * Draws random numbers from one generator state shared by the whole process. NextBits advances it,
 * and the other draws are built on that. The state starts from a fixed seed, so a run that never
 * calls InitState repeats its sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform.
struct State {
    uint64_t S[4];
};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State MakeState(uint64_t seed) {
    State s;
    // SplitMix advances the seed by reference, so the four words differ.
    for (auto& word : s.S) word = SplitMix(seed);
    return s;
}

State& Current() {
    static State state = MakeState(0x5EED);
    return state;
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void Random::InitState(uint64_t seed) { Current() = MakeState(seed); }

uint64_t Random::NextBits() {
    auto& s = Current().S;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the span from INT_MIN to INT_MAX does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // The limit is a multiple of span; for span 10 the top six 64-bit values are redrawn.
    uint64_t bits;
    do bits = NextBits();
    while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

// Keeps 24 bits, what a float holds exactly; all ones gives exactly 1.
float Random::Value() { return static_cast<float>((NextBits() >> 40) / static_cast<double>((1ull << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

} // namespace engine
