#pragma once
// One property animation of an animator state: keys over the state's time.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Easing.h"

namespace engine {

class SceneObject;

enum class AnimProperty {
    // Local scale of the target's UiRect, or of its Transform when it has no UiRect.
    Scale,
    // Added to the position the target had when the state was entered, in the target's
    // own units and axes: the UiRect's anchored position (x, y; y points down), or else
    // the Transform's local position (y up).
    Offset,
    // The target's UiGroup alpha.
    Alpha,
    // The colour of the target's Image (or other graphic, such as a Text).
    Tint,
    // The picture of the target's Image, swapped at each key's time.
    Picture,
    // The target's active flag, set at each key's time.
    Active,
};

// The object a track animates: a path below the animator's object ("" is the object
// itself; a plain name is also looked for deeper down), or a given object.
struct AnimTarget {
    std::string Path;
    Ref<SceneObject> Object;
    bool ByObject = false;

    AnimTarget() = default;
    AnimTarget(const char* path) : Path(path ? path : "") {}
    AnimTarget(std::string path) : Path(std::move(path)) {}
    AnimTarget(SceneObject* object);

    // nullptr when the path finds nothing or the given object is gone.
    SceneObject* Resolve(SceneObject& self) const;
    std::string Describe() const;
};

// A key arrives at Value at Time, easing along Curve from the previous key.
// Values travel as four floats: a float in x, a vector in xyz, a colour in xyzw;
// Active keys hold 1 or 0, Picture keys the index into the track's pictures.
struct AnimKey {
    float Time = 0;
    Vector4 Value;
    Ease Curve = Ease::Linear;
};

struct FloatKey {
    float Time = 0;
    float Value = 0;
    Ease Curve = Ease::Linear;
};
struct VectorKey {
    float Time = 0;
    Vector3 Value;
    Ease Curve = Ease::Linear;
};
struct ColorKey {
    float Time = 0;
    Color Value;
    Ease Curve = Ease::Linear;
};

struct AnimTrack {
    // A key time meaning "when the state's animations have finished".
    static constexpr float AT_END = -1.0f;

    AnimProperty Property = AnimProperty::Scale;
    AnimTarget Target;
    std::vector<AnimKey> Keys;
    std::vector<Sprite> Pictures;

    static AnimTrack Scale(AnimTarget target, std::vector<VectorKey> keys);
    static AnimTrack Offset(AnimTarget target, std::vector<VectorKey> keys);
    static AnimTrack Alpha(AnimTarget target, std::vector<FloatKey> keys);
    static AnimTrack Tint(AnimTarget target, std::vector<ColorKey> keys);
    // Shows picture on the target's Image at time (AT_END: when the state is done).
    static AnimTrack Picture(AnimTarget target, float time, Sprite picture);
    // Activates or deactivates the target at time (AT_END: when the state is done).
    static AnimTrack Activate(AnimTarget target, bool active, float time = AT_END);

    // Adds a timed switch to a Picture or Active track.
    AnimTrack& Then(float time, Sprite picture);
    AnimTrack& Then(float time, bool active);

    // Keys that happen at a moment rather than over time.
    bool IsDiscrete() const { return Property == AnimProperty::Picture || Property == AnimProperty::Active; }
    // The latest key time (AT_END keys do not count).
    float Length() const;
};

} // namespace engine
