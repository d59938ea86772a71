/*
 * Queues scene loads and unloads and applies them in request order, reporting each through a
 * shared SceneOperation. With a current engine the queue waits for ApplyPending; otherwise it is
 * applied at once. Loading runs the builder registered under the name on a fresh scene. A separate
 * persistent scene lives outside the loaded list and is the fallback for ActiveScene.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (_done)
        callback();
    else
        _callbacks.push_back(std::move(callback));
}

void SceneOperation::Complete() {
    // Set before the callbacks run, so one that calls OnCompleted again is served at once instead
    // of growing the list.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) callback();
}

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) { _persistent->_loaded = true; }

SceneManager::~SceneManager() { DestroyAll(); }

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return _builders.find(name) != _builders.end(); }

std::shared_ptr<SceneOperation> SceneManager::Queue(OpKind kind, std::string_view name) {
    auto op = std::make_shared<SceneOperation>();
    op->_sceneName = std::string(name);
    _pending.push_back({kind, std::string(name), op});
    // Without an engine there is no frame to wait for, so the returned operation is already done.
    if (!Engine::Current()) ApplyPending();
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAdditive(std::string_view name) {
    return Queue(OpKind::Load, name);
}
std::shared_ptr<SceneOperation> SceneManager::UnloadScene(std::string_view name) {
    return Queue(OpKind::Unload, name);
}
std::shared_ptr<SceneOperation> SceneManager::LoadScene(std::string_view name) {
    return Queue(OpKind::LoadSingle, name);
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (auto& scene : _loaded) scenes.push_back(scene.get());
    return scenes;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (auto& scene : _loaded) names.push_back(scene->Name());
    return names;
}

// Skips scenes still being built or already unloading, although LoadedScenes lists them.
Scene* SceneManager::GetScene(std::string_view name) const {
    for (auto& scene : _loaded)
        if (scene->Name() == name && scene->_loaded) return scene.get();
    return nullptr;
}

Scene& SceneManager::ActiveScene() const { return _loaded.empty() ? *_persistent : *_loaded.front(); }

void SceneManager::Build(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Listed before the builder runs, so after a single load ActiveScene already returns the new
    // scene during building.
    _loaded.push_back(std::move(scene));
    {
        ConstructionScope scope;
        // The name must be registered; ApplyPending checks this before calling.
        _builders.find(name)->second(*raw);
    }
    raw->_loaded = true;
}

void SceneManager::ApplyPending() {
    // Requests made by completion callbacks run in the next frame.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& request : pending) {
        switch (request.Kind) {
        case OpKind::Load:
        case OpKind::LoadSingle:
            // Checked before anything is unloaded, so a single load of an unknown name leaves the
            // current scenes in place.
            if (!IsRegistered(request.Name)) {
                Log::Error("Scene '" + request.Name + "' couldn't be loaded because it is not registered");
                break;
            }
            if (request.Kind == OpKind::LoadSingle) {
                while (!_loaded.empty()) {
                    // Unlike an unload by name, the scene leaves the list before its hooks run.
                    // Newest scenes go first.
                    std::unique_ptr<Scene> old = std::move(_loaded.back());
                    _loaded.pop_back();
                    old->DestroyAll();
                }
            }
            Build(request.Name);
            break;
        case OpKind::Unload: {
            auto it = std::find_if(_loaded.begin(), _loaded.end(),
                                   [&](auto& scene) { return scene->Name() == request.Name; });
            if (it == _loaded.end()) {
                Log::Error("Scene '" + request.Name + "' couldn't be unloaded because it is not loaded");
                break;
            }
            // Keep the scene listed while its objects are destroyed, so that
            // hooks can still find it; then drop it.
            Scene* scene = it->get();
            scene->_loaded = false;
            scene->DestroyAll();
            // Searches again by pointer because hooks run by DestroyAll may have changed the list
            // and invalidated the iterator.
            std::erase_if(_loaded, [scene](auto& s) { return s.get() == scene; });
            break;
        }
        }
        // Reached after a logged failure too, so IsDone means processed, not successful.
        request.Operation->Complete();
    }
}

void SceneManager::DestroyAll() {
    while (!_loaded.empty()) {
        _loaded.back()->DestroyAll();
        _loaded.pop_back();
    }
    // Only its objects go; the persistent scene itself stays usable.
    if (_persistent) _persistent->DestroyAll();
}

} // namespace engine
