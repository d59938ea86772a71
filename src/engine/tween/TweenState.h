#pragma once
// One running tween as the tween system keeps it. Values of every kind travel as
// four floats (a float in x, a 3D vector in xyz, a colour in xyzw).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Vector4.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;
class SceneObject;
struct LifeToken;

struct TweenState {
    int Id = 0;
    // Owner the tween is bound to; it ends when that dies. Unbound tweens have none.
    bool HasOwner = false;
    std::weak_ptr<LifeToken> OwnerLife;
    const Object* Owner = nullptr;
    // The owner itself when it is a scene object, else the object of the owning component.
    const SceneObject* OwnerObject = nullptr;

    Vector4 From;
    Vector4 To;
    float Duration = 0;
    float Delay = 0;
    Ease Curve = Ease::Linear;
    bool IgnoreTimeScale = false;
    bool CompleteOnOwnerDestroyed = false;
    // Cycles to play; -1 plays forever. In ping-pong every other cycle runs backward.
    int LoopCount = 1;
    bool PingPong = false;
    // Property tweens read their start from the target when they start, unless a start
    // was given.
    bool FromGiven = true;
    // Moves or resizes something (scale and position tweens): with reduced
    // motion it rests instead, at its end or, when it loops or punches, at its start.
    bool Motion = false;

    std::function<Vector4()> ReadFrom;
    std::function<void(const Vector4&)> Apply;
    std::function<void()> OnStart;
    std::shared_ptr<std::function<void(const Vector4&)>> OnUpdate;
    std::function<void()> OnComplete;

    // Progress.
    int64_t CreatedFrame = 0;
    double DelayLeft = 0;
    double Time = 0;
    int CyclesDone = 0;
    bool Started = false;
    bool Reversed = false;
    bool Dead = false;

    bool OwnerAlive() const { return !HasOwner || !OwnerLife.expired(); }
};

} // namespace engine
