/*
 * Advances one animator through its controller's states and turns the current state's keys into
 * writes on scene objects. Evaluate moves _time on, has ApplyTracks write what lies between the
 * old and the new time, then lets TryTransition fire at most one transition. The default state,
 * Play and transitions all go through Enter, which restarts the clock, resolves the targets and
 * writes the first keys. Entry actions and activation switches can run other code that destroys
 * the animator or changes its controller or state, so the steps after them check for that before
 * using members again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimPropertyWriter.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame deltas are floats; key times within this are reached.
constexpr double TIME_EPSILON = 1e-5;

// CurrentStateName returns a reference, so the "no state" answer needs an object that outlives the
// call.
const std::string EMPTY;

// Names a parameter in warnings; callers that passed only a hash get a text such as "#1234"
// instead.
std::string HashName(int hash, std::string_view name) {
    return name.empty() ? "#" + std::to_string(hash) : std::string(name);
}
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Registration is what brings the per-frame Evaluate calls; with no current system, nothing is
// registered here.
void Animator::Awake() {
    if (auto* system = AnimatorSystem::Current()) system->Register(this);
}

std::string Animator::Who() const {
    std::string who = "Animator on '" + GetSceneObject().Name + "'";
    if (_controller) who += " (" + _controller->Name() + ")";
    return who;
}

// insert reports true only for a key not seen before, so a condition met every frame logs a single
// line. Keys are kept per animator and survive a change of controller.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (_warned.insert(key).second) Log::Warning(Who() + ": " + text);
}

// Everything tied to the old state list is dropped, since indices and transition pointers mean
// nothing in the new controller. _appliedOffset stays: objects may still be displaced by the old
// state, and the next Enter has to subtract that. Passing null also discards the parameter values,
// so a later controller starts from its own defaults.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    std::vector<AnimatorParameter> previous = std::move(_parameters);
    _controller = std::move(controller);
    _parameters.clear();
    _transitions.clear();
    _state = -1;
    _time = 0;
    _targets.clear();
    _offsetBase.clear();
    if (!_controller) return;
    _parameters = _controller->Parameters();
    for (auto& parameter : _parameters) {
        // Matched by hash alone. This also carries over values that were set before a controller
        // existed, because ParameterForWrite stored them.
        auto old =
            std::find_if(previous.begin(), previous.end(), [&](auto& p) { return p.Hash == parameter.Hash; });
        if (old != previous.end()) {
            parameter.IntValue = old->IntValue;
            parameter.FloatValue = old->FloatValue;
        }
    }
    for (auto& transition : _controller->Transitions()) {
        ResolvedTransition resolved;
        // Points into the controller's own transition list, which stays alive because _controller
        // shares ownership of it.
        resolved.Data = &transition;
        resolved.To = _controller->StateIndex(transition.To);
        resolved.From = transition.FromAnyState() ? -1 : _controller->StateIndex(transition.From);
        // From is -1 both for "any state" and for a name that was not found, so the two are told
        // apart here. Otherwise a transition from a misspelt state would fire from everywhere.
        bool fromMissing = !transition.FromAnyState() && resolved.From < 0;
        if (resolved.To < 0 || fromMissing) {
            // Said once per controller and animator; the transition never fires.
            Log::Warning("Animator controller '" + _controller->Name() + "': transition from '" +
                         (transition.FromAnyState() ? std::string("any state") : transition.From) + "' to '" +
                         transition.To + "' names a state it does not have");
            continue;
        }
        _transitions.push_back(resolved);
    }
}

// --- parameters ---

AnimatorParameter* Animator::FindParameter(int hash) {
    for (auto& parameter : _parameters)
        if (parameter.Hash == hash) return &parameter;
    return nullptr;
}

const AnimatorParameter* Animator::FindParameter(int hash) const {
    // The other overload only searches, so casting const away changes nothing.
    return const_cast<Animator*>(this)->FindParameter(hash);
}

// An existing parameter keeps its declared type even when written as another one. Each setter
// fills its own field, so SetFloat on an Int parameter changes FloatValue while Holds goes on
// reading IntValue. The returned reference is good only until the next parameter is added, so
// callers write through it at once.
AnimatorParameter& Animator::ParameterForWrite(int hash, std::string_view name, AnimatorParameterType type) {
    if (AnimatorParameter* parameter = FindParameter(hash)) {
        if (parameter->Type != type)
            WarnOnce("type:" + std::to_string(hash), "parameter '" + parameter->Name + "' is a " +
                                                         ToString(parameter->Type) + ", set as a " +
                                                         ToString(type));
        return *parameter;
    }
    WarnOnce("missing:" + std::to_string(hash), "no parameter '" + HashName(hash, name) + "'");
    _parameters.push_back({std::string(name), hash, type, 0, 0});
    return _parameters.back();
}

void Animator::SetTrigger(int hash, std::string_view name) {
    ParameterForWrite(hash, name, AnimatorParameterType::Trigger).IntValue = 1;
}

void Animator::ResetTrigger(int hash) {
    // Unlike the setters, clearing an unknown trigger neither creates it nor warns.
    if (AnimatorParameter* parameter = FindParameter(hash)) parameter->IntValue = 0;
}

bool Animator::IsTriggerSet(int hash) const {
    const AnimatorParameter* parameter = FindParameter(hash);
    return parameter && parameter->IntValue != 0;
}

void Animator::SetBool(int hash, bool value, std::string_view name) {
    ParameterForWrite(hash, name, AnimatorParameterType::Bool).IntValue = value ? 1 : 0;
}

bool Animator::GetBool(int hash) const {
    const AnimatorParameter* parameter = FindParameter(hash);
    return parameter && parameter->IntValue != 0;
}

void Animator::SetInteger(int hash, int value, std::string_view name) {
    ParameterForWrite(hash, name, AnimatorParameterType::Int).IntValue = value;
}

int Animator::GetInteger(int hash) const {
    const AnimatorParameter* parameter = FindParameter(hash);
    return parameter ? parameter->IntValue : 0;
}

void Animator::SetFloat(int hash, float value, std::string_view name) {
    ParameterForWrite(hash, name, AnimatorParameterType::Float).FloatValue = value;
}

float Animator::GetFloat(int hash) const {
    const AnimatorParameter* parameter = FindParameter(hash);
    return parameter ? parameter->FloatValue : 0.0f;
}

// --- states ---

const std::string& Animator::CurrentStateName() const {
    return _controller && _state >= 0 ? _controller->States()[_state].Name : EMPTY;
}

// 0 stands for "no state"; IsInState also checks _state, so a name that happens to hash to 0 is
// not mistaken for it.
int Animator::CurrentStateHash() const {
    return _controller && _state >= 0 ? _controller->States()[_state].Hash : 0;
}

bool Animator::IsPlaying() const {
    if (!_controller || _state < 0) return false;
    const AnimatorState& state = _controller->States()[_state];
    // A loop of zero length falls through to the plain test below and counts as finished. With
    // LoopTimes 3 and a length of 0.5, the state plays until 1.5 seconds.
    if (state.Loop && _stateLength > 0)
        return state.LoopTimes == 0 || _time < state.LoopTimes * _stateLength - TIME_EPSILON;
    return _time < _stateLength - TIME_EPSILON;
}

void Animator::Play(std::string_view state) {
    if (!_controller) {
        WarnOnce("play-nocontroller", "has no controller to play '" + std::string(state) + "'");
        return;
    }
    int index = _controller->StateIndex(state);
    if (index < 0) {
        WarnOnce("play:" + std::string(state), "no state '" + std::string(state) + "'");
        return;
    }
    // Takes effect within this call. Playing the current state restarts it from time 0, and
    // playing before the first Evaluate means the default state is not entered.
    Enter(index);
}

void Animator::Play(int stateHash) {
    int index = _controller ? _controller->StateIndex(stateHash) : -1;
    if (index < 0) {
        WarnOnce("play:" + std::to_string(stateHash), "no state #" + std::to_string(stateHash));
        return;
    }
    Enter(index);
}

// The stored parameter's type decides which field is compared, not the type named in the
// condition. An unknown parameter fails every mode, IfNot included.
bool Animator::Holds(const AnimatorCondition& condition) const {
    const AnimatorParameter* parameter = FindParameter(condition.Hash);
    if (!parameter) return false;
    if (parameter->Type == AnimatorParameterType::Float) {
        float v = parameter->FloatValue;
        switch (condition.Mode) {
        case AnimatorConditionMode::If:
            return v != 0;
        case AnimatorConditionMode::IfNot:
            return v == 0;
        case AnimatorConditionMode::Equals:
            return v == condition.Threshold;
        case AnimatorConditionMode::NotEqual:
            return v != condition.Threshold;
        case AnimatorConditionMode::Greater:
            return v > condition.Threshold;
        case AnimatorConditionMode::Less:
            return v < condition.Threshold;
        }
        return false;
    }
    int v = parameter->IntValue;
    // Thresholds are floats, so they are rounded to the nearest whole number for Int, Bool and
    // Trigger parameters: 2.6 compares as 3.
    int threshold = static_cast<int>(std::lround(condition.Threshold));
    switch (condition.Mode) {
    case AnimatorConditionMode::If:
        return v != 0;
    case AnimatorConditionMode::IfNot:
        return v == 0;
    case AnimatorConditionMode::Equals:
        return v == threshold;
    case AnimatorConditionMode::NotEqual:
        return v != threshold;
    case AnimatorConditionMode::Greater:
        return v > threshold;
    case AnimatorConditionMode::Less:
        return v < threshold;
    }
    return false;
}

bool Animator::TryTransition() {
    // _time is not wrapped in a loop, so a looping state counts as finished from the end of its
    // first cycle onwards.
    const bool finished = _time >= _stateLength - TIME_EPSILON;
    // Any-state transitions are looked at first, then the current state's, each in
    // the order they were added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ResolvedTransition& transition : _transitions) {
            const AnimatorTransition& data = *transition.Data;
            if (pass == 0) {
                if (transition.From != -1) continue;
                if (transition.To == _state && !data.CanTransitionToSelf) continue;
            } else if (transition.From != _state) {
                continue;
            }
            if (data.HasExitTime && !finished) continue;
            if (data.Conditions.empty() && !data.HasExitTime) continue; // would fire every frame
            // With no conditions this is true, so a transition with only an exit time fires as
            // soon as the state has finished.
            bool holds = std::all_of(data.Conditions.begin(), data.Conditions.end(),
                                     [&](const AnimatorCondition& c) { return Holds(c); });
            if (!holds) continue;
            // Triggers are consumed only once the whole transition holds; one that fails on
            // another condition leaves them set. Clearing comes before Enter so that an entry
            // action can set the same trigger again and have it last.
            for (const AnimatorCondition& condition : data.Conditions)
                if (condition.Type == AnimatorParameterType::Trigger) ResetTrigger(condition.Hash);
            Enter(transition.To);
            // Leaves at once, because an entry action may have replaced _transitions while this
            // loop was walking it.
            return true;
        }
    }
    return false;
}

void Animator::Enter(int stateIndex) {
    // Held here: an entry action may replace the controller.
    std::shared_ptr<const AnimatorController> controller = _controller;
    const AnimatorState& state = controller->States()[stateIndex];
    _state = stateIndex;
    _time = 0;
    _stateLength = state.Length();
    _enteredFrame = Time::FrameCount();
    _targets.assign(state.Tracks.size(), Ref<SceneObject>());
    _offsetBase.assign(state.Tracks.size(), Vector3());
    SceneObject& self = GetSceneObject();
    for (size_t i = 0; i < state.Tracks.size(); ++i) {
        const AnimTrack& track = state.Tracks[i];
        // Targets are looked up once per entry, before the entry actions run. An object created
        // later is not animated until the state is entered again.
        SceneObject* target = track.Target.Resolve(self);
        if (!target) {
            WarnOnce("target:" + state.Name + ":" + std::to_string(i),
                     "state '" + state.Name + "' animates " + track.Target.Describe() +
                         ", which is not there");
            continue;
        }
        _targets[i] = target;
        if (track.Property == AnimProperty::Offset) {
            Vector3 position;
            if (AnimPropertyWriter::ReadPosition(*target, position)) {
                // Takes out the offset still contained in the position. An object resting at y 10
                // and caught 4 units into a hop reads 14, and 14 - 4 gives the base of 10; without
                // this, each interrupted hop would shift it further.
                auto applied = _appliedOffset.find(target->InstanceId());
                _offsetBase[i] = position - (applied != _appliedOffset.end() ? applied->second : Vector3());
            }
        }
        if (track.Property == AnimProperty::Active && !track.Keys.empty() &&
            track.Keys.front().Value.x == 0) {
            // Walks up from the animator's object, since switching off a parent stops the animator
            // just as well.
            for (const SceneObject* o = &self; o; o = o->Parent())
                if (o == target)
                    WarnOnce("self-deactivate:" + state.Name,
                             "state '" + state.Name +
                                 "' deactivates the animator's own object, which then "
                                 "waits until something else activates it");
        }
    }
    Ref<Animator> alive(this);
    for (auto& action : state.OnEnter) {
        action(*this);
        // If an action destroyed the animator, changed the controller or moved to another state,
        // the rest of this entry is void and must not write over the newer state.
        if (!alive || _controller != controller || _state != stateIndex) return;
    }
    // A negative start marks the entry step, which includes the keys at time 0.
    ApplyTracks(-1, 0);
}

void Animator::Evaluate(float deltaTime) {
    if (!_controller || _controller->States().empty()) return;
    std::shared_ptr<const AnimatorController> controller = _controller;
    Ref<Animator> alive(this);
    if (_state < 0) {
        Enter(_controller->DefaultStateIndex());
        if (!alive || _controller != controller) return;
    } else if (_enteredFrame != Time::FrameCount()) {
        const AnimatorState& state = _controller->States()[_state];
        double before = _time;
        _time += static_cast<double>(deltaTime) * state.Speed * _speed;
        // With 3 loops of 0.5 seconds, a step from 1.48 to 1.52 is cut to 1.5, and the next step
        // finds before equal to end and writes nothing.
        if (state.Loop && state.LoopTimes > 0 && _stateLength > 0) {
            // The last cycle ends on its exact end; after it nothing is written again.
            const double end = state.LoopTimes * _stateLength;
            _time = std::min(_time, end);
            if (before < end) ApplyTracks(before, _time);
        } else {
            ApplyTracks(before, _time);
        }
        if (!alive || _controller != controller) return;
    }
    if (!IsActiveAndEnabled()) return; // a track switched our own object off
    TryTransition();
}

// --- tracks ---

void Animator::ApplyTracks(double from, double to) {
    const AnimatorState& state = _controller->States()[_state];
    const double length = _stateLength;
    const bool loop = state.Loop && length > 0;
    const bool entering = from < 0;
    std::shared_ptr<const AnimatorController> controller = _controller;
    Ref<Animator> alive(this);
    const int stateIndex = _state;

    // Discrete keys that fall in (from, to], each at its latest occurrence, applied in
    // time order so that the last switch wins.
    struct Due {
        double When;
        size_t Track;
        size_t Key;
    };
    std::vector<Due> due;
    // The upper bound of one step is the lower bound of the next, so outside loops a key close to
    // a frame boundary falls into one step and is neither skipped nor applied twice.
    const double low = entering ? -TIME_EPSILON : from + TIME_EPSILON;
    const double high = to + TIME_EPSILON;

    for (size_t i = 0; i < state.Tracks.size(); ++i) {
        const AnimTrack& track = state.Tracks[i];
        if (!_targets[i]) continue;
        if (!track.IsDiscrete()) {
            // Written while running and once at the end, then left alone for code and
            // tweens to change.
            double trackLength = track.Length();
            // Skipped only if the previous step already reached the track's end. For a 0.3 second
            // track, the step from 0.25 to 0.35 still writes the last key, and the one from 0.35
            // is passed over.
            if (!entering && !loop && from >= trackLength - TIME_EPSILON) continue;
            ApplyContinuous(i, track, loop ? std::fmod(to, length) : to, loop);
            continue;
        }
        for (size_t k = 0; k < track.Keys.size(); ++k) {
            // Any negative key time means the end of the state. In a state of zero length that is
            // the moment of entry.
            double at = track.Keys[k].Time < 0 ? length : track.Keys[k].Time;
            if (!loop) {
                if (at > low && at <= high) due.push_back({at, i, k});
                continue;
            }
            // Counts the key's occurrences up to each bound; a higher count at the upper one means
            // it came up in this step. For a key at 0.5 in a 2 second loop, a step from 2.4 to 2.6
            // gives 1 against 0, so it is due at 2.5. Several occurrences in one long step
            // collapse into the latest.
            double last = std::floor((high - at) / length);
            double before = std::floor((low - at) / length);
            if (last > before) due.push_back({at + last * length, i, k});
        }
    }
    // Stable, so keys due at the same moment keep track order and the later track has the last
    // word.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.When < b.When; });
    for (const Due& d : due) {
        // An earlier key in this list may have led to the destruction of a later key's target.
        if (!_targets[d.Track]) continue;
        ApplyKey(d.Track, state.Tracks[d.Track], state.Tracks[d.Track].Keys[d.Key]);
        if (!alive || _controller != controller || _state != stateIndex) return;
    }
}

// Relies on the keys being in ascending time order: the first and last bound the track, and the
// search between them stops at the first later key.
void Animator::ApplyContinuous(size_t trackIndex, const AnimTrack& track, double localTime, bool loop) {
    if (track.Keys.empty()) return;
    SceneObject* target = _targets[trackIndex].Get();
    if (!target) return;
    const auto& keys = track.Keys;
    Vector4 value;
    float t = static_cast<float>(localTime);
    const bool moves = track.Property == AnimProperty::Scale || track.Property == AnimProperty::Offset;
    if (moves && Accessibility::IsMotionReduced()) {
        // No squash, hop or breath: a loop holds its first key, anything else its last.
        value = loop ? keys.front().Value : keys.back().Value;
    } else if (t <= keys.front().Time) {
        value = keys.front().Value;
    } else if (t >= keys.back().Time - TIME_EPSILON) {
        value = keys.back().Value; // exactly
    } else {
        // Finds the segment around t. With keys at 0, 0.2 and 0.5 and t at 0.35, k becomes 2 and
        // the progress is (0.35 - 0.2) / 0.3 = 0.5, eased by the later key's curve.
        size_t k = 1;
        while (k < keys.size() && keys[k].Time <= t)
            ++k;
        const AnimKey& a = keys[k - 1];
        const AnimKey& b = keys[k];
        float span = b.Time - a.Time;
        float eased = Easing::Evaluate(b.Curve, span > 0 ? (t - a.Time) / span : 1.0f);
        value = a.Value + (b.Value - a.Value) * eased;
    }
    bool written = false;
    std::string property;
    switch (track.Property) {
    case AnimProperty::Scale:
        written = AnimPropertyWriter::WriteScale(*target, value.ToVector3());
        property = "UiRect or Transform";
        break;
    case AnimProperty::Offset: {
        Vector3 offset = value.ToVector3();
        written = AnimPropertyWriter::WritePosition(*target, _offsetBase[trackIndex] + offset);
        // Recorded only after a successful write, so that the map matches what the object's
        // position really contains.
        if (written) _appliedOffset[target->InstanceId()] = offset;
        property = "UiRect or Transform";
        break;
    }
    case AnimProperty::Alpha:
        written = AnimPropertyWriter::WriteAlpha(*target, value.x);
        property = "UiGroup";
        break;
    case AnimProperty::Tint:
        written = AnimPropertyWriter::WriteTint(*target, Color(value));
        property = "Image or other graphic";
        break;
    case AnimProperty::Picture:
    case AnimProperty::Active:
        return;
    }
    if (!written)
        WarnOnce("component:" + std::to_string(_state) + ":" + std::to_string(trackIndex),
                 "'" + target->Name + "' has no " + property + " to animate");
}

void Animator::ApplyKey(size_t trackIndex, const AnimTrack& track, const AnimKey& key) {
    SceneObject* target = _targets[trackIndex].Get();
    if (!target) return;
    if (track.Property == AnimProperty::Active) {
        bool active = key.Value.x != 0;
        // Compares the object's own flag, not whether its parents are active, and leaves an object
        // alone that already has the wanted state.
        if (target->ActiveSelf() != active) target->SetActive(active);
        return;
    }
    if (track.Property == AnimProperty::Picture) {
        // Keys are public data: a slot outside the pictures (or negative) clears the picture.
        float slot = key.Value.x;
        // The range is tested while the slot is still a float, because converting a negative or
        // oversized float to size_t is undefined.
        Sprite picture = slot >= 0.0f && slot < static_cast<float>(track.Pictures.size())
                             ? track.Pictures[static_cast<size_t>(slot)]
                             : Sprite();
        if (!AnimPropertyWriter::WritePicture(*target, picture))
            WarnOnce("component:" + std::to_string(_state) + ":" + std::to_string(trackIndex),
                     "'" + target->Name + "' has no Image for its picture");
    }
}

} // namespace engine
