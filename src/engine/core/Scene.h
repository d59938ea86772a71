#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: an ordered list of root objects.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // Creates a root object (or a child of parent) in this scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    SceneObject* FindRoot(std::string_view name) const;
    // Depth-first search over all objects of the scene.
    SceneObject* FindDeep(std::string_view name) const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;
    void DestroyAll();

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _loaded = false;
};

} // namespace engine
