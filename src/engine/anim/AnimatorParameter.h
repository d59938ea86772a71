#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

// A named input of an animator. Triggers and booleans hold 0 or 1 in IntValue.
struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    int IntValue = 0;
    float FloatValue = 0;
};

// The stable hash of a parameter or state name (FNV-1a, 32 bits), the same in every run.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

const char* ToString(AnimatorParameterType type);

} // namespace engine
