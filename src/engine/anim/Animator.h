#pragma once
// Plays an AnimatorController on a scene object: holds its parameters, runs its
// state machine and writes the current state's property animations.
//
// Evaluated once a frame in OnAnimate (after Update and routines, before
// LateUpdate). A disabled animator, or one on an inactive object, pauses: its
// state, time and parameters stay as they are. The default state is entered on the
// first evaluation; at most one transition fires per frame, and a state entered in
// a frame starts counting its time in the next one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // The stable id of a parameter or state name.
    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Replaces the state machine; parameters keep the values already set where the
    // new controller has them. The default state is entered on the next evaluation.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    bool HasParameter(int hash) const { return FindParameter(hash) != nullptr; }

    // Jumps to a state at once (its entry actions and first keys apply now).
    void Play(std::string_view state);
    void Play(int stateHash);

    // Empty before the first state was entered.
    const std::string& CurrentStateName() const;
    int CurrentStateHash() const;
    bool IsInState(std::string_view name) const { return IsInState(StringToHash(name)); }
    bool IsInState(int stateHash) const { return CurrentStateHash() == stateHash && _state >= 0; }
    // Seconds of the current state (already scaled by its speed).
    double StateTime() const { return _time; }
    // The current state's animations are still running (a looping one always is).
    bool IsPlaying() const;

    // Play on real time, so that the animations run while the game is paused.
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    bool UnscaledTime() const { return _unscaledTime; }
    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }

    // One step of deltaTime seconds; the animator system calls it every frame.
    void Evaluate(float deltaTime);

protected:
    void Awake() override;

private:
    struct ResolvedTransition {
        int From = -1; // -1: any state
        int To = -1;
        const AnimatorTransition* Data = nullptr;
    };

    void SetTrigger(int hash, std::string_view name);
    void SetBool(int hash, bool value, std::string_view name);
    void SetInteger(int hash, int value, std::string_view name);
    void SetFloat(int hash, float value, std::string_view name);
    AnimatorParameter* FindParameter(int hash);
    const AnimatorParameter* FindParameter(int hash) const;
    // The parameter to write, made on the fly (with a warning) when the controller lacks it.
    AnimatorParameter& ParameterForWrite(int hash, std::string_view name, AnimatorParameterType type);
    bool Holds(const AnimatorCondition& condition) const;
    bool TryTransition();
    void Enter(int stateIndex);
    // Writes the tracks for the step from time `from` to `to` (from < 0: on entry).
    void ApplyTracks(double from, double to);
    void ApplyContinuous(size_t trackIndex, const AnimTrack& track, double localTime, bool loop);
    void ApplyKey(size_t trackIndex, const AnimTrack& track, const AnimKey& key);
    void WarnOnce(const std::string& key, const std::string& text);
    std::string Who() const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<AnimatorParameter> _parameters;
    std::vector<ResolvedTransition> _transitions;
    int _state = -1;
    double _time = 0;
    float _stateLength = 0;
    int64_t _enteredFrame = -1;
    // Per track of the current state: its target and, for offsets, the rest position.
    std::vector<Ref<SceneObject>> _targets;
    std::vector<Vector3> _offsetBase;
    // The offset this animator last added to each object, so that re-entering a state
    // mid-move finds the rest position again.
    std::unordered_map<uint64_t, Vector3> _appliedOffset;
    std::unordered_set<std::string> _warned;
    bool _unscaledTime = false;
    float _speed = 1;
};

} // namespace engine
