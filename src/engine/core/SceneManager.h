#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Progress of a scene load or unload. Requests complete at the end of the frame
// in which they were made, so a check right after the request sees IsDone false.
class SceneOperation {
public:
    bool IsDone() const { return _done; }
    const std::string& SceneName() const { return _sceneName; }
    // Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    void Complete();
    std::string _sceneName;
    bool _done = false;
    std::vector<std::function<void()>> _callbacks;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    std::shared_ptr<SceneOperation> LoadSceneAdditive(std::string_view name);
    // Unloads the oldest loaded scene of that name.
    std::shared_ptr<SceneOperation> UnloadScene(std::string_view name);
    // Unloads every loaded scene (not the persistent one) and loads this one.
    std::shared_ptr<SceneOperation> LoadScene(std::string_view name);

    // Loaded scenes in load order; the persistent scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    std::vector<std::string> LoadedSceneNames() const;
    Scene* GetScene(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return GetScene(name) != nullptr; }
    Scene& PersistentScene() const { return *_persistent; }
    // Where objects created without a scene go: the oldest loaded scene, or
    // the persistent scene when none is loaded.
    Scene& ActiveScene() const;

    // Runs the requests made during the frame; called by the engine.
    void ApplyPending();
    void DestroyAll();

private:
    enum class OpKind { Load, Unload, LoadSingle };
    struct Pending {
        OpKind Kind;
        std::string Name;
        std::shared_ptr<SceneOperation> Operation;
    };
    std::shared_ptr<SceneOperation> Queue(OpKind kind, std::string_view name);
    void Build(const std::string& name);

    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _persistent;
    std::vector<Pending> _pending;
};

} // namespace engine
