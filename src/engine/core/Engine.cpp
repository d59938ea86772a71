/*
 * Drives the frame loop and the life of components. Step calls systems, components and routines in
 * a fixed order and leaves queued destroys, scene changes and registry compaction to the end, so
 * positions in the registry hold during a frame. Components wait for Awake and Start in queues of
 * Ref, where a target that has died is skipped. Engines nest through a saved pointer to the one
 * that was current before.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : _previous(g_current), _clock(std::make_unique<SystemWallClock>()) { g_current = this; }

// Engines have to be destroyed in reverse order of creation, since each puts back the one it
// replaced. Shutdown comes first, while the systems still exist and Current() still returns this
// engine.
Engine::~Engine() {
    Shutdown();
    _systems.clear();
    g_current = _previous;
}

Engine* Engine::Current() { return g_current; }

void Engine::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    _quitting = true;
    // Walks a copy made of Refs, because a quit hook may register components and so reallocate
    // _registry, or destroy ones further on.
    std::vector<Ref<Component>> all;
    for (Component* c : _registry)
        if (c) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->_awoken && !c->_destroyed) c->OnApplicationQuit();
    for (auto& system : _systems) system->OnShutdown();
    _scenes.DestroyAll();
    _routines.Clear();
}

void Engine::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    // Systems are walked by index, as a hook may add one and reallocate the vector; the new system
    // is then reached in the same pass.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnPumpEvents();
    if (_applicationPaused) {
        _clock->OnFrame(realDelta);
        ++_framesSkippedAway;
        return;
    }
    _time.FrameCount++;
    _time.UnscaledDeltaTime = static_cast<float>(realDelta);
    // With TimeScale 0.5, a realDelta of 0.02 gives a DeltaTime of 0.01. The running totals add
    // the double product, not these rounded floats.
    _time.DeltaTime = static_cast<float>(realDelta * _time.TimeScale);
    _time.UnscaledNow += realDelta;
    _time.Now += realDelta * _time.TimeScale;
    _clock->OnFrame(realDelta);

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameBegin();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnUiEvents();

    RunStarts();
    // The count is fixed up front, so components registered during an Update are not visited in
    // this pass. Ones unregistered meanwhile leave a null slot.
    size_t count = _registry.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->Update();
    }
    _routines.Resume(RoutinePhase::Update);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAnimate();
    count = _registry.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->LateUpdate();
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();
    _routines.Resume(RoutinePhase::EndOfFrame);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameEnd();

    // Destroys and scene changes both leave holes in the registry, so compaction comes last.
    FlushDestroys();
    _scenes.ApplyPending();
    CompactRegistry();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == _applicationPaused) return;
    _applicationPaused = paused;
    Log::Info(paused ? "Away: frames and sound stop" : "Back: frames and sound resume");
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnApplicationPause(paused);
}

void Engine::NotifyLowMemory() {
    Log::Info("Low memory: caches emptied");
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLowMemory();
}

void Engine::StepSeconds(double seconds, double frameDelta) {
    // A frame length of zero or less would keep the loop below from ending.
    if (frameDelta <= 0) frameDelta = 1.0 / 60.0;
    // Whole frames plus a last partial one, so the total is exact.
    double left = seconds;
    // StepSeconds(0.05, 0.02) runs frames of 0.02, 0.02 and about 0.01. The threshold keeps a
    // rounding remainder from becoming an extra frame.
    while (left > 1e-9) {
        double delta = left < frameDelta ? left : frameDelta;
        Step(delta);
        left -= delta;
    }
}

void Engine::StepFrames(int frames, double frameDelta) {
    for (int i = 0; i < frames; ++i) Step(frameDelta);
}

SceneObject* Engine::CreateObject(std::string name) { return _scenes.ActiveScene().CreateObject(std::move(name)); }

void Engine::EndConstruction() {
    if (_constructionDepth <= 0) return;
    if (--_constructionDepth > 0) return;
    // Taken out of the member first, as an Awake may open a scope of its own and queue more
    // components.
    auto pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || !c->_pendingAwake) continue;
        c->_pendingAwake = false;
        if (c->_destroyed || !c->GetSceneObject().ActiveInHierarchy()) continue;
        c->RunAwake();
        // Tested again, since Awake may have disabled the component or deactivated its object.
        if (c->_enabled && !c->_destroyed && c->GetSceneObject().ActiveInHierarchy()) c->RunEnable();
    }
}

void Engine::Register(Component* component) {
    component->_registryIndex = static_cast<int>(_registry.size());
    _registry.push_back(component);
}

// Clears the slot instead of erasing it, so the loops in Step neither skip nor repeat a component.
// The stored index saves a search.
void Engine::Unregister(Component* component) {
    int index = component->_registryIndex;
    if (index >= 0 && index < static_cast<int>(_registry.size()) && _registry[index] == component) {
        _registry[index] = nullptr;
        ++_registryHoles;
    }
    component->_registryIndex = -1;
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's index goes
// from 2 to 1.
void Engine::CompactRegistry() {
    if (_registryHoles == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < _registry.size(); ++i) {
        if (Component* c = _registry[i]) {
            c->_registryIndex = static_cast<int>(out);
            _registry[out++] = c;
        }
    }
    _registry.resize(out);
    _registryHoles = 0;
}

void Engine::QueueAwake(Component* component) { _pendingAwake.emplace_back(component); }
void Engine::QueueStart(Component* component) { _pendingStart.emplace_back(component); }
void Engine::QueueDestroy(Object* object) { _pendingDestroy.emplace_back(object); }

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    auto pending = std::move(_pendingStart);
    // Whatever a Start queues lands in this emptied list and waits for the next RunStarts.
    _pendingStart.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->_started || c->_destroyed) continue;
        if (!c->IsActiveAndEnabled()) {
            _pendingStart.push_back(ref); // starts once it is enabled
            continue;
        }
        c->_started = true;
        c->Start();
    }
}

void Engine::FlushDestroys() {
    // Repeats because destroy hooks may queue further objects, which then go in the same frame. An
    // object queued twice is skipped the second time, its Ref being empty.
    while (!_pendingDestroy.empty()) {
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& ref : pending)
            if (Object* o = ref.Get()) DestroyImmediate(o);
    }
}

// Remembers the engine so that begin and end reach the same one, even if another becomes current
// in between. That engine must outlive the scope.
ConstructionScope::ConstructionScope() : _engine(Engine::Current()) {
    if (_engine) _engine->BeginConstruction();
}

ConstructionScope::~ConstructionScope() {
    if (_engine) _engine->EndConstruction();
}

void DontDestroyOnLoad(SceneObject* object) {
    auto* engine = Engine::Current();
    if (!object || !engine) return;
    SceneObject* root = object;
    if (root->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; moving the root of " + object->Name);
        while (root->Parent()) root = root->Parent();
    }
    Scene& persistent = engine->Scenes().PersistentScene();
    if (root->GetScene() == &persistent) return;
    root->MoveToScene(persistent);
}

} // namespace engine
