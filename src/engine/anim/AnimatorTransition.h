#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimatorParameter.h"

namespace engine {

enum class AnimatorConditionMode {
    // A trigger is set, or a boolean is true.
    If,
    // A boolean is false.
    IfNot,
    Equals,
    NotEqual,
    Greater,
    Less,
};

struct AnimatorCondition {
    std::string Parameter;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0;
};

// A move from one state (or from any state) to another. It fires when all its
// conditions hold and, with an exit time, once the state's animations have finished.
// The triggers it tests are consumed when it fires.
struct AnimatorTransition {
    // Empty: from any state.
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    // An any-state transition skips its own target state unless this is set.
    bool CanTransitionToSelf = false;

    AnimatorTransition& WhenTrigger(std::string_view name);
    AnimatorTransition& WhenBool(std::string_view name, bool value);
    AnimatorTransition& WhenInt(std::string_view name, AnimatorConditionMode mode, int value);
    AnimatorTransition& WhenIntEquals(std::string_view name, int value) {
        return WhenInt(name, AnimatorConditionMode::Equals, value);
    }
    AnimatorTransition& WhenFloat(std::string_view name, AnimatorConditionMode mode, float value);
    AnimatorTransition& AtExitTime();
    AnimatorTransition& AllowSelf();

    bool FromAnyState() const { return From.empty(); }
};

} // namespace engine
