/*
 * Implements the object tree: ownership, activation, lookup and component lifecycle. An object is
 * effectively active only if it and all its ancestors are active, and changes of that combined
 * state are passed down the tree as enable and disable calls. Since hooks can destroy or move
 * objects, loops that call them work on snapshots of Ref and test each before use. Moving an
 * object transfers its owning pointer between child or root lists.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Name(std::move(name)) {}

SceneObject::~SceneObject() {
    _destroying = true;
    // Children first, then our components, so a child never outlives its parent.
    _children.clear();
    _components.clear();
}

// Defined here because the header's templates need it while Component is only forward declared
// there.
bool SceneObject::IsDead(const Component* c) { return c->_destroyed; }

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    bool now = ActiveInHierarchy();
    // Activating a child under an inactive parent changes only its own flag; hooks run when the
    // effective state flips.
    if (was != now) PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool becameActive) {
    std::vector<Ref<Component>> components;
    for (auto& c : _components) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        // Components with a pending awake are already in the engine's queue and are left to it.
        if (!c || c->_destroyed || c->_pendingAwake) continue;
        if (becameActive) {
            if (!c->_awoken) c->RunAwake();
            // Activity is tested again because RunAwake may have deactivated this object.
            if (c->_enabled && ActiveInHierarchy()) c->RunEnable();
        } else {
            c->RunDisable();
        }
    }
    std::vector<Ref<SceneObject>> children;
    for (auto& child : _children) children.emplace_back(child.get());
    for (auto& ref : children) {
        SceneObject* child = ref.Get();
        // An inactive child keeps its effective state, so its subtree is skipped. The last test
        // stops the walk if a hook has reversed this object's state meanwhile.
        if (child && child->_activeSelf && child->_parent == this && ActiveInHierarchy() == becameActive)
            child->PropagateActivation(becameActive);
    }
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index].get();
}

// Matches an ancestor at any depth; an object is not its own child.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = _parent; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

// The caller must put the returned pointer into another list, or the object is destroyed. _parent
// and _scene still hold the old values afterwards.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void SceneObject::SetParent(SceneObject* newParent, int index) {
    // Without this test the subtree would own itself and be cut off from the scene.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("Cannot move " + Name + " under itself or one of its children");
        return;
    }
    if (!_scene) return;
    // Taken before _parent changes, since the effective state depends on the ancestors.
    bool was = ActiveInHierarchy();
    auto owned = DetachFromOwner();
    _parent = newParent;
    Scene* scene = newParent ? newParent->_scene : _scene;
    SetSceneRecursive(scene);
    auto& list = newParent ? newParent->_children : scene->_roots;
    // The index refers to the list after removal: moving A to 2 within [A, B, C] inserts into [B,
    // C] and gives [B, C, A]. Anything out of range appends.
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, std::move(owned));
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

void SceneObject::MoveToScene(Scene& scene) {
    if (!_scene) return;
    bool was = ActiveInHierarchy();
    auto owned = DetachFromOwner();
    _parent = nullptr;
    SetSceneRecursive(&scene);
    scene._roots.push_back(std::move(owned));
    // The two states differ here, so !was is the new one.
    if (was != ActiveInHierarchy()) PropagateActivation(!was);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

// The object must already belong to a scene.
SceneObject* SceneObject::CreateChild(std::string name) { return _scene->CreateObject(std::move(name), this); }

int SceneObject::SiblingIndex() const {
    if (!_scene) return 0;
    auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_scene) return;
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int current = SiblingIndex();
    // The index is the final position: moving A to 1 in [A, B, C] gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
}

// The large value is clamped to the last position.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the first child matching each part and does not backtrack: if two children are named "a"
// and only the second has "b", "a/b" finds nothing. An empty path also gives nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->Name == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
    if (Name == name) return const_cast<SceneObject*>(this);
    for (auto& child : _children)
        if (auto* found = child->FindDeep(name)) return found;
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_sceneObject = this;
    _components.push_back(std::move(component));
    auto* engine = Engine::Current();
    if (engine) engine->Register(raw);
    if (engine && engine->InConstruction()) {
        // While a tree is under construction, waking is left to the engine's queue, and the flag
        // keeps PropagateActivation from waking it early.
        raw->_pendingAwake = true;
        engine->QueueAwake(raw);
        return;
    }
    // On an inactive object the component stays asleep until PropagateActivation first activates
    // it.
    if (ActiveInHierarchy()) {
        raw->RunAwake();
        if (raw->_enabled && !raw->_destroyed && ActiveInHierarchy()) raw->RunEnable();
    }
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [component](auto& p) { return p.get() == component; });
    if (it == _components.end()) return;
    // Taken out of the list first, so its destructor runs at the closing brace with the list
    // already consistent.
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
}

void SceneObject::RunDestroyHooks() {
    // Disable the whole subtree first, then destroy it, both parent first.
    std::vector<Ref<SceneObject>> subtree;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_destroying = true;
        subtree.emplace_back(o);
        // Pushed in reverse so that children are popped in order: P with children A and B, where A
        // has A1, gives P, A, A1, B.
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& ref : subtree)
        if (SceneObject* o = ref.Get()) {
            std::vector<Ref<Component>> components;
            for (auto& c : o->_components) components.emplace_back(c.get());
            for (auto& c : components)
                if (c) c->RunDisable();
        }
    // A second pass, so each destroy hook runs after the disable pass has covered the whole
    // subtree.
    for (auto& ref : subtree)
        if (SceneObject* o = ref.Get()) {
            std::vector<Ref<Component>> components;
            for (auto& c : o->_components) components.emplace_back(c.get());
            for (auto& c : components)
                if (c) c->RunDestroy();
        }
}

} // namespace engine
