#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Object;

// Runs every tween of the engine in OnAnimate (after Update and routines).
//
// A tween begins to advance on the frame after the one that made it, so its
// duration counts whole frames from then on; a long frame carries it straight to
// its end, and it completes in the frame its time runs out. Callbacks may start or
// cancel tweens: cancelled tweens are only marked while the list is walked, and
// tweens made during a walk wait for the next frame.
//
// With reduced motion (Accessibility), motion tweens write their resting value
// on every step instead of moving; their start, end and callbacks keep their times.
class TweenSystem : public EngineSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current engine's tween system (installed on first use), or nullptr
    // when no engine runs.
    static TweenSystem* Current();

    // Registers a tween bound to owner (nullptr: bound to nothing). The state stays
    // valid until the tween ends; set its fields right away.
    TweenState& Add(const Object* owner, const Vector4& from, const Vector4& to, float duration);
    // A tween that is still waiting or running.
    TweenState* Find(int id);
    const TweenState* Find(int id) const;

    bool IsTweening(int id) const;
    // Any tween bound to target, or to a component of target when it is a scene object.
    bool IsTweening(const Object* target) const;
    void Cancel(int id, bool callComplete = false);
    // Returns how many tweens it cancelled.
    int CancelAll(const Object* target, bool callComplete = false);
    // Tweens waiting or running.
    int ActiveCount() const;

    void OnAnimate() override;
    void OnShutdown() override;

private:
    void Advance(TweenState& tween, double scaledDelta, double realDelta);
    void Write(TweenState& tween, const Vector4& value);
    static bool Resting(const TweenState& tween);
    static const Vector4& RestValue(const TweenState& tween);
    void Finish(TweenState& tween);
    void Compact();
    static bool BoundTo(const TweenState& tween, const Object* target);

    std::vector<std::unique_ptr<TweenState>> _tweens;
    std::unordered_map<int, TweenState*> _byId;
    bool _walking = false;
};

} // namespace engine
