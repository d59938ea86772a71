/*
 * Passes handle queries and builder settings on to the tween's state, found again by id at each
 * call. No pointer to the state is kept, so a builder may outlive its tween; the lookup then fails
 * and the setter has no effect. The delay and the start callback can be changed only until the
 * tween has started, the other settings for as long as it can be found.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
TweenSystem* ExistingSystem() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

// Id 0 is answered before the engine is asked, so empty handles work without one.
TweenState* Running(int id) {
    if (id == 0) return nullptr;
    TweenSystem* system = ExistingSystem();
    return system ? system->Find(id) : nullptr;
}
} // namespace

bool TweenHandle::IsTweening() const {
    return Running(_id) != nullptr;
}

void TweenHandle::Cancel(bool callComplete) const {
    if (TweenSystem* system = _id ? ExistingSystem() : nullptr) system->Cancel(_id, callComplete);
}

void TweenBuilderBase::ApplyDelay(float seconds) const {
    TweenState* tween = Running(_id);
    if (!tween || tween->Started) return;
    // NaN, infinite and negative delays become 0. DelayLeft is reset as well, so a delay changed
    // during the wait counts in full from now.
    tween->Delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    tween->DelayLeft = tween->Delay;
}

void TweenBuilderBase::ApplyEase(Ease ease) const {
    if (TweenState* tween = Running(_id)) tween->Curve = ease;
}

void TweenBuilderBase::ApplyIgnoreTimeScale(bool ignore) const {
    if (TweenState* tween = Running(_id)) tween->IgnoreTimeScale = ignore;
}

void TweenBuilderBase::ApplyOnStart(std::function<void()> fn) const {
    if (TweenState* tween = Running(_id); tween && !tween->Started) tween->OnStart = std::move(fn);
}

void TweenBuilderBase::ApplyOnUpdate(std::function<void(const Vector4&)> fn) const {
    // An empty function is stored as a null pointer, so one null test tells whether there is a
    // callback. Code that copies the shared pointer before calling keeps the function alive even
    // if the callback replaces itself.
    if (TweenState* tween = Running(_id))
        tween->OnUpdate = fn ? std::make_shared<std::function<void(const Vector4&)>>(std::move(fn)) : nullptr;
}

void TweenBuilderBase::ApplyOnComplete(std::function<void()> fn) const {
    if (TweenState* tween = Running(_id)) tween->OnComplete = std::move(fn);
}

void TweenBuilderBase::ApplyLoopCount(int count) const {
    // Any negative count becomes -1, the one value for endless repeats; 0 is stored as it is.
    if (TweenState* tween = Running(_id)) tween->LoopCount = count < 0 ? -1 : count;
}

void TweenBuilderBase::ApplyPingPong(bool pingPong) const {
    if (TweenState* tween = Running(_id)) tween->PingPong = pingPong;
}

void TweenBuilderBase::ApplyCompleteOnOwnerDestroyed(bool complete) const {
    if (TweenState* tween = Running(_id)) tween->CompleteOnOwnerDestroyed = complete;
}

void TweenBuilderBase::ApplyFrom(const Vector4& from) const {
    if (TweenState* tween = Running(_id)) {
        tween->From = from;
        // Without this flag the given start would count as provisional and could be replaced by
        // the target's own value.
        tween->FromGiven = true;
    }
}

} // namespace engine
