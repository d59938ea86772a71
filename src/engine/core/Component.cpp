/*
 * Moves a component through its lifecycle by flags. The Run methods test their flags first, so a
 * repeated call does nothing, and set them before calling the hook, so a hook that calls back in
 * sees the new state. Routines are passed to the current engine's scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
    if (auto* engine = Engine::Current()) {
        if (_routineCount > 0) engine->Routines().StopAll(this);
        engine->Unregister(this);
    }
}

const std::string& Component::Name() const { return _sceneObject->Name; }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _awoken && !_destroyed && _sceneObject && _sceneObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake or under an inactive object only the flag changes; it is read again when the
    // component could become active.
    if (!_awoken || _destroyed || !_sceneObject->ActiveInHierarchy()) return;
    if (enabled)
        RunEnable();
    else
        RunDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto* engine = Engine::Current();
    if (!engine) return {};
    if (!IsActiveAndEnabled()) {
        Log::Warning("Routine couldn't be started because " + Name() + " is inactive");
        return {};
    }
    return engine->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (auto* engine = Engine::Current()) engine->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_routineCount == 0) return;
    if (auto* engine = Engine::Current()) engine->Routines().StopAll(this);
}

void Component::RunAwake() {
    if (_awoken || _destroyed) return;
    _awoken = true;
    _pendingAwake = false;
    // Queued before Awake runs, so components awoken from inside Awake get their Start after this
    // one.
    if (auto* engine = Engine::Current()) engine->QueueStart(this);
    Awake();
}

void Component::RunEnable() {
    if (_isEnabledState || _destroyed) return;
    _isEnabledState = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!_isEnabledState) return;
    _isEnabledState = false;
    OnDisable();
    StopAllRoutines();
}

void Component::RunDestroy() {
    if (_destroyed) return;
    RunDisable();
    _destroyed = true;
    if (_awoken) OnDestroy();
    // RunDisable returns early if OnEnable never ran, so routines started in Awake may still be
    // left to stop here.
    StopAllRoutines();
}

} // namespace engine
