#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Accessibility.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

class Component;
class SceneObject;

// The frame loop and owner of scenes, routines and systems. One engine is
// current at a time (the newest alive); static accessors (Time, FindObjectOfType)
// go through it.
//
// One frame, in order: time advances; systems' OnFrameBegin and OnUiEvents;
// Start of new components; Update; routines; systems' OnAnimate; LateUpdate;
// systems' OnRender; end-of-frame routines; systems' OnFrameEnd; deferred
// destruction; scene loads and unloads requested during the frame.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Runs one frame of realDelta seconds of real time.
    void Step(double realDelta);
    // Steps frames of frameDelta until `seconds` of real time have passed.
    void StepSeconds(double seconds, double frameDelta = 1.0 / 60.0);
    void StepFrames(int frames, double frameDelta = 1.0 / 60.0);

    TimeState& GetTime() { return _time; }
    WallClock& Clock() { return *_clock; }
    void SetClock(std::unique_ptr<WallClock> clock) { _clock = std::move(clock); }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }
    Accessibility& GetAccessibility() { return _accessibility; }

    template <class T, class... Args> T* AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = system.get();
        _systems.push_back(std::move(system));
        return raw;
    }
    // Systems that need no configuration install themselves on first use.
    template <class T> T& GetOrAddSystem() {
        if (auto* existing = GetSystem<T>()) return *existing;
        return *AddSystem<T>();
    }
    template <class T> T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Creates a root object in the active scene.
    SceneObject* CreateObject(std::string name);

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachSceneInOrder([&](Scene& scene) {
            for (auto& root : scene.Roots()) {
                if ((found = root->GetComponentInChildren<T>(includeInactive))) return true;
            }
            return false;
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachSceneInOrder([&](Scene& scene) {
            for (auto& root : scene.Roots()) root->GetComponentsInChildren<T>(found, includeInactive);
            return false;
        });
        return found;
    }

    // Away (in the background, the window hidden or unfocused) no frame runs:
    // Step only pumps platform events and lets the device clock run on, so
    // timers that ended meanwhile end at the first frame back, once. Systems
    // hear OnApplicationPause on each change.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _applicationPaused; }
    // Frames Step was asked for while away, for tests.
    int64_t FramesSkippedAway() const { return _framesSkippedAway; }
    // Systems hear OnLowMemory.
    void NotifyLowMemory();

    // Asks the application to end (the run loop checks it).
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool IsQuitting() const { return _quitting; }
    // Tells every component the application quits, then destroys all scenes.
    // Runs once; the destructor calls it too.
    void Shutdown();

    // Components added while a construction scope is open get Awake/OnEnable
    // when the outermost scope closes (scene builders and templates use it).
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction();

private:
    friend class Component;
    friend class SceneObject;
    friend void Destroy(Object*);
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueAwake(Component* component);
    void QueueStart(Component* component);
    void QueueDestroy(Object* object);
    bool InConstruction() const { return _constructionDepth > 0; }
    void RunStarts();
    void FlushDestroys();
    void CompactRegistry();
    template <class F> void ForEachSceneInOrder(F&& visit) const {
        if (visit(_scenes.PersistentScene())) return;
        for (Scene* scene : _scenes.LoadedScenes())
            if (visit(*scene)) return;
    }

    Engine* _previous = nullptr;
    TimeState _time;
    std::unique_ptr<WallClock> _clock;
    SceneManager _scenes;
    RoutineScheduler _routines;
    Accessibility _accessibility;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<Component*> _registry;
    size_t _registryHoles = 0;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _pendingAwake;
    std::vector<Ref<Object>> _pendingDestroy;
    int _constructionDepth = 0;
    bool _quitRequested = false;
    bool _applicationPaused = false;
    int64_t _framesSkippedAway = 0;
    bool _quitting = false;
    bool _shutDown = false;
};

// Opens a construction scope for its lifetime.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine* _engine;
};

// Moves the root of object to the scene that is never unloaded.
void DontDestroyOnLoad(SceneObject* object);

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    auto* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<T>(includeInactive) : nullptr;
}

} // namespace engine
