/*
 * Builds object trees from named factories and keeps a process-wide registry of them. Instantiate
 * creates the root first and hands it to the factory inside a ConstructionScope, so the new
 * components do not wake halfway through building.
 */
#include "engine/core/Template.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::map<std::string, Template, std::less<>>& Registry() {
    // Created on first use, so registering from another file's static initializer works.
    static std::map<std::string, Template, std::less<>> registry;
    return registry;
}
} // namespace

SceneObject* Template::Instantiate(SceneObject* parent, std::string_view name) const {
    if (!_factory) {
        Log::Error("Cannot instantiate an empty template" + (_name.empty() ? std::string() : " '" + _name + "'"));
        return nullptr;
    }
    auto* engine = Engine::Current();
    if (!engine) return nullptr;
    std::string objectName = name.empty() ? _name : std::string(name);
    SceneObject* root = parent ? parent->CreateChild(objectName) : engine->CreateObject(objectName);
    ConstructionScope scope;
    _factory(*root);
    return root;
}

// A template of the same name is overwritten in place.
void Template::Register(Template value) { Registry()[value.Name()] = std::move(value); }

// The pointer stays valid while other templates are added, but not after ClearRegistry.
const Template* Template::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}

void Template::ClearRegistry() { Registry().clear(); }

} // namespace engine
