/*
 * Gives engine objects their life token and instance id, and destroys them at once or, while an
 * engine is current, through its queue.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<LifeToken>()), _instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

void Destroy(Object* object) {
    if (!object || object->_destroyRequested) return;
    auto* engine = Engine::Current();
    if (!engine) {
        DestroyImmediate(object);
        return;
    }
    // Set before queueing, so a repeated Destroy returns early and the object is queued once.
    object->_destroyRequested = true;
    engine->QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        if (so->_destroying) return;
        // The hooks run while the object is still attached to its owner.
        so->RunDestroyHooks();
        auto owned = so->DetachFromOwner();
        owned.reset();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->_destroyed) return;
        component->RunDestroy();
        component->GetSceneObject().RemoveComponent(component);
    }
}

} // namespace engine
