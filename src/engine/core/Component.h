#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Routine;
struct RoutineHandle;

// A behaviour attached to a SceneObject, which owns it.
//
// Lifecycle, in the order the hooks run:
//   Awake      once, when the object is first active in the hierarchy. Components
//              added while a scene or template is being built wait until the
//              build has finished, so their fields are already set.
//   OnEnable   every time the component becomes active and enabled (right after
//              Awake the first time).
//   Start      once, at the start of the first frame in which it is active and
//              enabled, before any Update of that frame.
//   Update     every frame while active and enabled.
//   LateUpdate every frame, after all Updates, routines, tweens and animators.
//   OnDisable  when it stops being active and enabled (also before OnDestroy).
//              Its routines are stopped right after.
//   OnDestroy  once, when it or its object is destroyed, if Awake ran.
//   OnApplicationQuit  when the application begins to quit, before teardown.
// Hooks must not delete the object directly; use Destroy (deferred) or
// DestroyImmediate (which also works from inside a hook).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_sceneObject; }
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first
    // wait. Refused (with a warning) while the component is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    SceneObject* _sceneObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _isEnabledState = false; // OnEnable ran without a matching OnDisable
    bool _destroyed = false;
    bool _pendingAwake = false;
    int _registryIndex = -1;
    int _routineCount = 0;
    friend class RoutineScheduler;
    friend void DestroyImmediate(Object*);
};

} // namespace engine

#include "engine/core/SceneObject.h"

template <class T> T* engine::Component::GetComponent() const { return _sceneObject->GetComponent<T>(); }
