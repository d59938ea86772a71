/*
 * Builds an animator's state machine as data and answers lookups on it. The builder calls append
 * states, transitions and conditions and return references, so that calls can be chained. Names
 * are hashed as they come in, and lookups compare only the hashes. Transitions and the default
 * state keep plain names that are not checked here, so they may name a state that is added later.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Trigger:
        return "trigger";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Float:
        return "float";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// Starts from 0, so a state without tracks has length 0. Speed is not applied to the result.
float AnimatorState::Length() const {
    float length = 0;
    for (auto& track : Tracks)
        length = std::max(length, track.Length());
    return length;
}

namespace {
AnimatorCondition Condition(std::string_view name, AnimatorParameterType type, AnimatorConditionMode mode,
                            float threshold) {
    return {std::string(name), AnimatorHash(name), type, mode, threshold};
}
} // namespace

AnimatorTransition& AnimatorTransition::WhenTrigger(std::string_view name) {
    Conditions.push_back(Condition(name, AnimatorParameterType::Trigger, AnimatorConditionMode::If, 0));
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(std::string_view name, bool value) {
    Conditions.push_back(Condition(name, AnimatorParameterType::Bool,
                                   value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0));
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenInt(std::string_view name, AnimatorConditionMode mode,
                                                int value) {
    // The threshold is a float for every type; integers up to 16777216 in magnitude convert
    // exactly.
    Conditions.push_back(Condition(name, AnimatorParameterType::Int, mode, static_cast<float>(value)));
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenFloat(std::string_view name, AnimatorConditionMode mode,
                                                  float value) {
    Conditions.push_back(Condition(name, AnimatorParameterType::Float, mode, value));
    return *this;
}

AnimatorTransition& AnimatorTransition::AtExitTime() {
    HasExitTime = true;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowSelf() {
    CanTransitionToSelf = true;
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name) {
    AnimatorState& state = _states.emplace_back();
    // The hash has to be taken before the move below, which leaves name unspecified.
    state.Hash = AnimatorHash(name);
    state.Name = std::move(name);
    return state;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    _defaultState = std::string(name);
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition& transition = _transitions.emplace_back();
    transition.From = std::move(from);
    transition.To = std::move(to);
    return transition;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    // An empty source name stands for any state.
    return AddTransition("", std::move(to));
}

void AnimatorController::AddTrigger(std::string_view name) {
    Declare(name, AnimatorParameterType::Trigger, 0, 0);
}
void AnimatorController::AddBool(std::string_view name, bool value) {
    Declare(name, AnimatorParameterType::Bool, value ? 1 : 0, 0);
}
void AnimatorController::AddInteger(std::string_view name, int value) {
    Declare(name, AnimatorParameterType::Int, value, 0);
}
void AnimatorController::AddFloat(std::string_view name, float value) {
    Declare(name, AnimatorParameterType::Float, 0, value);
}

void AnimatorController::Declare(std::string_view name, AnimatorParameterType type, int intValue,
                                 float floatValue) {
    int hash = AnimatorHash(name);
    // Declaring a name again overwrites its entry in place: AddInteger("n", 1) and then
    // AddFloat("n", 2) leave one Float parameter with value 2.
    auto it = std::find_if(_parameters.begin(), _parameters.end(), [&](auto& p) { return p.Hash == hash; });
    // insert returns an iterator that is valid after the vector has grown, so the assignment below
    // serves both new and known names.
    if (it == _parameters.end()) it = _parameters.insert(_parameters.end(), AnimatorParameter{});
    *it = {std::string(name), hash, type, intValue, floatValue};
}

// The first match wins, so a later state with the same name is not found.
int AnimatorController::StateIndex(int hash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].Hash == hash) return static_cast<int>(i);
    return -1;
}

// Gives -1 only when there are no states. A default name that matches none falls back to the first
// state: with "Idle" and "Jump" added and "Run" as default, the result is 0.
int AnimatorController::DefaultStateIndex() const {
    if (_states.empty()) return -1;
    if (_defaultState.empty()) return 0;
    int index = StateIndex(_defaultState);
    return index >= 0 ? index : 0;
}

std::vector<AnimatorParameter> AnimatorController::Parameters() const {
    std::vector<AnimatorParameter> all = _parameters;
    for (auto& transition : _transitions)
        for (auto& condition : transition.Conditions) {
            // Searches the growing list, not just the declared parameters, so a name used by two
            // conditions is added once. A declared parameter keeps its own type and starting
            // value.
            bool known =
                std::any_of(all.begin(), all.end(), [&](auto& p) { return p.Hash == condition.Hash; });
            if (!known) all.push_back({condition.Parameter, condition.Hash, condition.Type, 0, 0});
        }
    return all;
}

} // namespace engine
