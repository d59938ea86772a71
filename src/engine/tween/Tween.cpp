/*
 * Registers tweens with the tween system and hands back builders that carry only an id. Values of
 * each kind travel as a Vector4, packed on registration and unpacked just before they are written.
 * A property tween also gets two closures, one to read its start value and one to write the
 * current value to the target. If the target of a property tween or the system is missing, the
 * builder has id 0 and its chained setters do nothing, so callers need no check.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Logs when there is no system, with what completing the name of the call, as in "Tween.Scale".
// Callers must still test the result for null.
TweenSystem* SystemFor(const char* what) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) Log::Warning(std::string("Tween.") + what + ": no engine is running; nothing is tweened");
    return system;
}

// Both ends are known here, so no reader or writer is attached; the value reaches the caller only
// through the OnUpdate callback.
template <class T> TweenBuilder<T> MakeValue(const Object* owner, T from, T to, float duration) {
    TweenSystem* system = SystemFor("Value");
    if (!system) return TweenBuilder<T>();
    return TweenBuilder<T>(
        system->Add(owner, TweenValue<T>::Pack(from), TweenValue<T>::Pack(to), duration).Id);
}

// A tween that writes into target through set, starting from get() when it starts.
template <class T, class Target, class Get, class Set>
TweenBuilder<T> MakeProperty(const char* what, Target* target, T to, float duration, Get get, Set set,
                             bool motion = false) {
    if (!target) {
        Log::Warning(std::string("Tween.") + what + ": no target; nothing is tweened");
        return TweenBuilder<T>();
    }
    TweenSystem* system = SystemFor(what);
    if (!system) return TweenBuilder<T>();
    // The target is also passed as the owner, which is what ties the tween to its lifetime. The
    // value read now is provisional, since ReadFrom can fetch a fresh one. The reference is used
    // only inside this function, and only the id leaves it.
    TweenState& tween =
        system->Add(target, TweenValue<T>::Pack(get(*target)), TweenValue<T>::Pack(to), duration);
    // The closures outlive this call, so they capture the Ref by value and ask it for the target
    // each time; a raw pointer could dangle once the target is destroyed.
    Ref<Target> ref(target);
    // Marks the start value as not chosen by the caller. SetFrom turns this to true through the
    // builder.
    tween.FromGiven = false;
    tween.Motion = motion;
    // With the target gone there is nothing to read, and a default Vector4 is returned in its
    // place.
    tween.ReadFrom = [ref, get]() {
        Target* t = ref.Get();
        return t ? TweenValue<T>::Pack(get(*t)) : Vector4();
    };
    // A write after the target is gone is dropped silently.
    tween.Apply = [ref, set](const Vector4& value) {
        if (Target* t = ref.Get()) set(*t, TweenValue<T>::Unpack(value));
    };
    return TweenBuilder<T>(tween.Id);
}

} // namespace

TweenBuilder<float> Tween::Value(const Object* owner, float from, float to, float duration) {
    return MakeValue(owner, from, to, duration);
}
TweenBuilder<Vector2> Tween::Value(const Object* owner, Vector2 from, Vector2 to, float duration) {
    return MakeValue(owner, from, to, duration);
}
TweenBuilder<Vector3> Tween::Value(const Object* owner, Vector3 from, Vector3 to, float duration) {
    return MakeValue(owner, from, to, duration);
}
TweenBuilder<Color> Tween::Value(const Object* owner, Color from, Color to, float duration) {
    return MakeValue(owner, from, to, duration);
}

// Goes through the getter and setter because a Transform caches world values that depend on its
// local ones. The UiRect overloads assign the fields directly. The final true marks the tween as
// motion, which matters when reduced motion is on.
TweenBuilder<Vector3> Tween::Scale(Transform* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        "Scale", target, to, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, true);
}

// The end point is in the parent's frame, so an object whose parent moves meanwhile is carried
// along with it.
TweenBuilder<Vector3> Tween::MoveLocal(Transform* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        "MoveLocal", target, to, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, true);
}

TweenBuilder<Vector3> Tween::Scale(UiRect* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        "Scale", target, to, duration, [](UiRect& r) { return r.LocalScale; },
        [](UiRect& r, Vector3 v) { r.LocalScale = v; }, true);
}

TweenBuilder<Vector2> Tween::Move(UiRect* target, Vector2 to, float duration) {
    return MakeProperty<Vector2>(
        "Move", target, to, duration, [](UiRect& r) { return r.AnchoredPosition; },
        [](UiRect& r, Vector2 v) { r.AnchoredPosition = v; }, true);
}

// Leaves the motion flag false, as the colour tweens do, so a fade is not treated as motion.
TweenBuilder<float> Tween::Alpha(UiGroup* target, float to, float duration) {
    return MakeProperty<float>(
        "Alpha", target, to, duration, [](UiGroup& g) { return g.Alpha; },
        [](UiGroup& g, float v) { g.Alpha = v; });
}

// All four channels are tweened, alpha included: a target colour with alpha 1 also makes a
// half-transparent image opaque. To change only the tint, pass the image's present alpha in to.
TweenBuilder<Color> Tween::ColorOf(Image* target, Color to, float duration) {
    return MakeProperty<Color>(
        "ColorOf", target, to, duration, [](Image& i) { return i.Color; },
        [](Image& i, Color v) { i.Color = v; });
}

TweenBuilder<Color> Tween::ColorOf(Text* target, Color to, float duration) {
    return MakeProperty<Color>(
        "ColorOf", target, to, duration, [](Text& t) { return t.Color; },
        [](Text& t, Color v) { t.Color = v; });
}

// Without an engine or a tween system this does nothing and logs nothing, unlike the calls that
// create tweens. The queries below likewise answer false, and CancelAll answers 0.
void Tween::Cancel(int id, bool callComplete) {
    Engine* engine = Engine::Current();
    if (auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr) system->Cancel(id, callComplete);
}

bool Tween::IsTweening(int id) {
    Engine* engine = Engine::Current();
    auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    return system && system->IsTweening(id);
}

bool Tween::IsTweening(const Object* target) {
    Engine* engine = Engine::Current();
    auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    return system && system->IsTweening(target);
}

int Tween::CancelAll(const Object* target, bool callComplete) {
    Engine* engine = Engine::Current();
    auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    return system ? system->CancelAll(target, callComplete) : 0;
}

} // namespace engine
