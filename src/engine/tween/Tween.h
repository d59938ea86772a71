#pragma once
// The tweening facility: value tweens with callbacks, and property tweens that write
// straight into a widget or transform. Every call returns a builder whose setters
// adjust the new tween; keep its Id() (or the builder, which is a TweenHandle) to
// cancel it or ask about it later.
//
// A tween is bound to its owner (the target of a property tween): it stops when the
// owner is destroyed and never writes to a dead target. With
// SetCompleteOnOwnerDestroyed(true) its completion still runs then.
//
// Scale and move tweens are motion: with reduced motion (Accessibility) they show
// their end at once (a loop or a punch stays at its start) and finish on time.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;
class UiRect;
class UiGroup;
class Image;
class Text;

class Tween {
public:
    // Value tweens: OnUpdate receives the value at every step. owner may be nullptr.
    static TweenBuilder<float> Value(const Object* owner, float from, float to, float duration);
    static TweenBuilder<Vector2> Value(const Object* owner, Vector2 from, Vector2 to, float duration);
    static TweenBuilder<Vector3> Value(const Object* owner, Vector3 from, Vector3 to, float duration);
    static TweenBuilder<Color> Value(const Object* owner, Color from, Color to, float duration);

    // Property tweens: they start from the target's value at the moment they start
    // (after the delay) unless SetFrom says otherwise.
    static TweenBuilder<Vector3> Scale(UiRect* target, Vector3 to, float duration);
    static TweenBuilder<Vector3> Scale(Transform* target, Vector3 to, float duration);
    // Anchored position of a UI rectangle.
    static TweenBuilder<Vector2> Move(UiRect* target, Vector2 to, float duration);
    static TweenBuilder<Vector3> MoveLocal(Transform* target, Vector3 to, float duration);
    static TweenBuilder<float> Alpha(UiGroup* target, float to, float duration);
    static TweenBuilder<Color> ColorOf(Image* target, Color to, float duration);
    static TweenBuilder<Color> ColorOf(Text* target, Color to, float duration);

    static void Cancel(int id, bool callComplete = false);
    static void Cancel(const TweenHandle& handle, bool callComplete = false) {
        Cancel(handle.Id(), callComplete);
    }
    static bool IsTweening(int id);
    // Any tween bound to target, or to one of its components when it is a scene object.
    static bool IsTweening(const Object* target);
    // Returns how many tweens it cancelled.
    static int CancelAll(const Object* target, bool callComplete = false);
};

} // namespace engine
