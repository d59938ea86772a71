/*
 * Creates, finds and destroys the objects of one scene. Ownership sits in the root list or in a
 * parent's child list, so callers receive plain pointers that they must not free.
 */
#include "engine/core/Scene.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    raw->_scene = this;
    if (parent) {
        // The parent's scene wins over the one this was called on, so a subtree never spans two
        // scenes.
        raw->_scene = parent->_scene;
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    return raw;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (auto& root : _roots)
        if (root->Name == name) return root.get();
    return nullptr;
}

// Finishes one root's whole subtree before trying the next.
SceneObject* Scene::FindDeep(std::string_view name) const {
    for (auto& root : _roots)
        if (auto* found = root->FindDeep(name)) return found;
    return nullptr;
}

void Scene::DestroyAll() {
    // Newest roots first; each root's hooks run before it is freed.
    while (!_roots.empty()) DestroyImmediate(_roots.back().get());
}

} // namespace engine
