#pragma once
// The state machine of an animator as data: states, transitions and parameters.
// Scene builders make one and hand it to Animator::SetController; one controller
// may serve many animators (paths in its tracks resolve under each animator).
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Animator") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // The first state added is the default one unless SetDefaultState says otherwise.
    // References stay valid as more states are added.
    AnimatorState& AddState(std::string name);
    void SetDefaultState(std::string_view name);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    // Declares a parameter with its starting value. Parameters used in conditions
    // are declared by the conditions themselves.
    void AddTrigger(std::string_view name);
    void AddBool(std::string_view name, bool value = false);
    void AddInteger(std::string_view name, int value = 0);
    void AddFloat(std::string_view name, float value = 0);

    const std::deque<AnimatorState>& States() const { return _states; }
    const std::deque<AnimatorTransition>& Transitions() const { return _transitions; }
    // -1 when there is no such state.
    int StateIndex(int hash) const;
    int StateIndex(std::string_view name) const { return StateIndex(AnimatorHash(name)); }
    int DefaultStateIndex() const;
    // The declared parameters followed by those only named in conditions.
    std::vector<AnimatorParameter> Parameters() const;

private:
    void Declare(std::string_view name, AnimatorParameterType type, int intValue, float floatValue);

    std::string _name;
    std::deque<AnimatorState> _states;
    std::deque<AnimatorTransition> _transitions;
    std::vector<AnimatorParameter> _parameters;
    std::string _defaultState;
};

} // namespace engine
