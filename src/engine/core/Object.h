#pragma once
// Base of everything the engine owns and hands out handles to. The life token
// is what makes Ref<T> safe: it dies with the object.
#include <cstdint>
#include <memory>

namespace engine {

struct LifeToken {};
class Object;
void Destroy(Object* object);
void DestroyImmediate(Object* object);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused.
    uint64_t InstanceId() const { return _instanceId; }
    std::weak_ptr<LifeToken> LifeHandle() const { return _life; }
    // True once Destroy was requested (the object still exists until the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);
    std::shared_ptr<LifeToken> _life;
    uint64_t _instanceId;
    bool _destroyRequested = false;
};

// Destroys at the end of the current frame (or at once when no engine runs).
void Destroy(Object* object);
// Destroys now; the object's OnDisable/OnDestroy hooks run before this returns.
void DestroyImmediate(Object* object);

} // namespace engine
