#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame deltas are floats; a duration is reached when it is this close.
constexpr double TIME_EPSILON = 1e-5;
int g_nextTweenId = 1;
} // namespace

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<TweenSystem>() : nullptr;
}

TweenState& TweenSystem::Add(const Object* owner, const Vector4& from, const Vector4& to, float duration) {
    auto tween = std::make_unique<TweenState>();
    tween->Id = g_nextTweenId++;
    tween->From = from;
    tween->To = to;
    tween->Duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    tween->CreatedFrame = Time::FrameCount();
    if (owner) {
        tween->HasOwner = true;
        tween->Owner = owner;
        tween->OwnerLife = owner->LifeHandle();
        if (auto* object = dynamic_cast<const SceneObject*>(owner))
            tween->OwnerObject = object;
        else if (auto* component = dynamic_cast<const Component*>(owner))
            tween->OwnerObject = &component->GetSceneObject();
    }
    TweenState& state = *tween;
    _byId[state.Id] = &state;
    _tweens.push_back(std::move(tween));
    return state;
}

TweenState* TweenSystem::Find(int id) {
    auto it = _byId.find(id);
    if (it == _byId.end() || it->second->Dead || !it->second->OwnerAlive()) return nullptr;
    return it->second;
}

const TweenState* TweenSystem::Find(int id) const {
    return const_cast<TweenSystem*>(this)->Find(id);
}

bool TweenSystem::IsTweening(int id) const {
    return Find(id) != nullptr;
}

bool TweenSystem::BoundTo(const TweenState& tween, const Object* target) {
    if (!target || tween.Dead || !tween.HasOwner || tween.OwnerLife.expired()) return false;
    return tween.Owner == target || tween.OwnerObject == target;
}

bool TweenSystem::IsTweening(const Object* target) const {
    return std::any_of(_tweens.begin(), _tweens.end(), [&](auto& t) { return BoundTo(*t, target); });
}

void TweenSystem::Cancel(int id, bool callComplete) {
    TweenState* tween = Find(id);
    if (!tween) return;
    tween->Dead = true;
    if (callComplete) Finish(*tween);
    if (!_walking) Compact();
}

int TweenSystem::CancelAll(const Object* target, bool callComplete) {
    // Collect first: completions may start new tweens on the same target.
    std::vector<int> ids;
    for (auto& tween : _tweens)
        if (BoundTo(*tween, target)) ids.push_back(tween->Id);
    for (int id : ids)
        Cancel(id, callComplete);
    return static_cast<int>(ids.size());
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return !t->Dead && t->OwnerAlive(); }));
}

void TweenSystem::OnAnimate() {
    const double scaled = Time::DeltaTime();
    const double real = Time::UnscaledDeltaTime();
    const int64_t frame = Time::FrameCount();
    _walking = true;
    // Index walk over the tweens that existed when the frame's turn came; callbacks
    // may append, which moves the vector but not the states.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& tween = *_tweens[i];
        if (tween.Dead) continue;
        if (!tween.OwnerAlive()) {
            tween.Dead = true;
            if (tween.CompleteOnOwnerDestroyed) Finish(tween);
            continue;
        }
        if (tween.CreatedFrame == frame) continue;
        Advance(tween, scaled, real);
    }
    _walking = false;
    Compact();
}

void TweenSystem::Advance(TweenState& tween, double scaledDelta, double realDelta) {
    double delta = tween.IgnoreTimeScale ? realDelta : scaledDelta;
    if (!tween.Started) {
        tween.DelayLeft -= delta;
        if (tween.DelayLeft > TIME_EPSILON) return;
        delta = tween.DelayLeft < 0 ? -tween.DelayLeft : 0.0;
        tween.Started = true;
        if (!tween.FromGiven && tween.ReadFrom) tween.From = tween.ReadFrom();
        if (tween.OnStart) {
            auto onStart = std::move(tween.OnStart);
            tween.OnStart = nullptr;
            onStart();
            if (tween.Dead || !tween.OwnerAlive()) return;
        }
    }
    tween.Time += delta;
    const double duration = tween.Duration;
    if (duration > 0 && tween.Time >= 2 * duration) {
        // Skip whole cycles of a very long frame, keeping one to play out below.
        double skip = std::floor(tween.Time / duration) - 1;
        if (tween.LoopCount >= 0) skip = std::min(skip, double(tween.LoopCount - tween.CyclesDone - 1));
        if (skip > 0) {
            tween.Time -= skip * duration;
            tween.CyclesDone += static_cast<int>(skip);
            if (tween.PingPong && static_cast<int64_t>(skip) % 2 == 1) tween.Reversed = !tween.Reversed;
        }
    }
    // Only the value at the end of the frame is written, even across cycle ends.
    while (duration <= 0 || tween.Time >= duration - TIME_EPSILON) {
        // The cycle ends on its exact end value; a punch ends where it started.
        bool endsAtStart = (tween.Curve == Ease::Punch) != tween.Reversed;
        const Vector4& end = endsAtStart ? tween.From : tween.To;
        ++tween.CyclesDone;
        if (tween.LoopCount >= 0 && tween.CyclesDone >= std::max(1, tween.LoopCount)) {
            Write(tween, end);
            if (!tween.Dead && (tween.OwnerAlive() || tween.CompleteOnOwnerDestroyed)) Finish(tween);
            tween.Dead = true;
            return;
        }
        if (tween.PingPong) tween.Reversed = !tween.Reversed;
        if (duration <= 0) {
            // A zero-length loop plays one cycle a frame.
            tween.Time = 0;
            Write(tween, Resting(tween) ? RestValue(tween) : end);
            return;
        }
        tween.Time = std::max(0.0, tween.Time - duration);
    }
    if (Resting(tween)) {
        Write(tween, RestValue(tween));
        return;
    }
    const Vector4& a = tween.Reversed ? tween.To : tween.From;
    const Vector4& b = tween.Reversed ? tween.From : tween.To;
    float eased = Easing::Evaluate(tween.Curve, static_cast<float>(tween.Time / duration));
    Write(tween, a + (b - a) * eased);
}

bool TweenSystem::Resting(const TweenState& tween) {
    return tween.Motion && Accessibility::IsMotionReduced();
}

const Vector4& TweenSystem::RestValue(const TweenState& tween) {
    // A one-way tween is shown where it ends; a loop or a punch (a breath, a
    // shake) where it started, which is where it comes back to.
    return tween.LoopCount == 1 && tween.Curve != Ease::Punch ? tween.To : tween.From;
}

void TweenSystem::Write(TweenState& tween, const Vector4& value) {
    if (tween.Apply) tween.Apply(value);
    if (tween.Dead || !tween.OwnerAlive()) return;
    if (auto onUpdate = tween.OnUpdate) (*onUpdate)(value);
}

void TweenSystem::Finish(TweenState& tween) {
    tween.Dead = true;
    // Moved out first: the callback may replace it or start more tweens.
    auto onComplete = std::move(tween.OnComplete);
    tween.OnComplete = nullptr;
    if (onComplete) onComplete();
}

void TweenSystem::Compact() {
    auto dead = [](const std::unique_ptr<TweenState>& t) { return t->Dead; };
    if (std::none_of(_tweens.begin(), _tweens.end(), dead)) return;
    for (auto& tween : _tweens)
        if (tween->Dead) _byId.erase(tween->Id);
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), dead), _tweens.end());
}

void TweenSystem::OnShutdown() {
    // Callbacks hold handles into the scenes that are about to go; drop them unrun.
    _byId.clear();
    _tweens.clear();
}

} // namespace engine
