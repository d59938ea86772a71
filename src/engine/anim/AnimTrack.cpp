/*
 * Builds tracks in one common form: typed keys are packed into four-float keys, and pictures go
 * into a list that keys point to by index. The vector, float and colour factories sort their keys
 * by time, which the animator's search for neighbouring keys relies on, while Picture and Active
 * tracks keep the order of adding. A target stays a path or an object until Resolve looks it up.
 */
#include "engine/anim/AnimTrack.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

// A null object leaves ByObject false and Path empty, so Resolve then gives the animator's own
// object.
AnimTarget::AnimTarget(SceneObject* object) : Object(object), ByObject(object != nullptr) {}

SceneObject* AnimTarget::Resolve(SceneObject& self) const {
    if (ByObject) return Object.Get();
    if (Path.empty()) return &self;
    if (SceneObject* found = self.Find(Path)) return found;
    // Only a name without a slash is searched deeper; "Body/Icon" has to match from self.
    if (Path.find('/') == std::string::npos) return self.FindDeep(Path);
    return nullptr;
}

std::string AnimTarget::Describe() const {
    if (ByObject) return Object ? "'" + Object->Name + "'" : "a destroyed object";
    return Path.empty() ? "its own object" : "'" + Path + "'";
}

namespace {
// Stable, so two keys at the same time keep their given order and make a jump: the value arrives
// at the first and leaves from the second.
void SortByTime(AnimTrack& track) {
    std::stable_sort(track.Keys.begin(), track.Keys.end(),
                     [](const AnimKey& a, const AnimKey& b) { return a.Time < b.Time; });
}

AnimTrack Make(AnimProperty property, AnimTarget target) {
    AnimTrack track;
    track.Property = property;
    track.Target = std::move(target);
    return track;
}

AnimTrack VectorTrack(AnimProperty property, AnimTarget target, std::vector<VectorKey> keys) {
    AnimTrack track = Make(property, std::move(target));
    for (auto& k : keys)
        track.Keys.push_back({k.Time, Vector4(k.Value, 0), k.Curve});
    SortByTime(track);
    return track;
}

} // namespace

AnimTrack AnimTrack::Scale(AnimTarget target, std::vector<VectorKey> keys) {
    return VectorTrack(AnimProperty::Scale, std::move(target), std::move(keys));
}

AnimTrack AnimTrack::Offset(AnimTarget target, std::vector<VectorKey> keys) {
    return VectorTrack(AnimProperty::Offset, std::move(target), std::move(keys));
}

AnimTrack AnimTrack::Alpha(AnimTarget target, std::vector<FloatKey> keys) {
    AnimTrack track = Make(AnimProperty::Alpha, std::move(target));
    for (auto& k : keys)
        track.Keys.push_back({k.Time, Vector4(k.Value, 0, 0, 0), k.Curve});
    SortByTime(track);
    return track;
}

AnimTrack AnimTrack::Tint(AnimTarget target, std::vector<ColorKey> keys) {
    AnimTrack track = Make(AnimProperty::Tint, std::move(target));
    for (auto& k : keys)
        track.Keys.push_back({k.Time, k.Value.ToVector4(), k.Curve});
    SortByTime(track);
    return track;
}

AnimTrack AnimTrack::Picture(AnimTarget target, float time, Sprite picture) {
    return Make(AnimProperty::Picture, std::move(target)).Then(time, std::move(picture));
}

AnimTrack AnimTrack::Activate(AnimTarget target, bool active, float time) {
    return Make(AnimProperty::Active, std::move(target)).Then(time, active);
}

AnimTrack& AnimTrack::Then(float time, Sprite picture) {
    Pictures.push_back(std::move(picture));
    // The picture is already in the list, so size - 1 is its own index: 0 for the first, 1 for the
    // second.
    Keys.push_back({time, Vector4(static_cast<float>(Pictures.size() - 1), 0, 0, 0), Ease::Linear});
    return *this;
}

AnimTrack& AnimTrack::Then(float time, bool active) {
    Keys.push_back({time, Vector4(active ? 1.0f : 0.0f, 0, 0, 0), Ease::Linear});
    return *this;
}

// Keys at 0.2, 0.5 and AT_END give 0.5; a track with only AT_END keys has length 0.
float AnimTrack::Length() const {
    float length = 0;
    for (auto& key : Keys)
        if (key.Time >= 0) length = std::max(length, key.Time);
    return length;
}

} // namespace engine
