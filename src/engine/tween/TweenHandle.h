#pragma once
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Easing.h"

namespace engine {

// A tween by id: what a component keeps to ask about or cancel its tween later.
// The id is unique for the process and never reused; 0 means "no tween".
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(int id) : _id(id) {}

    int Id() const { return _id; }
    bool IsValid() const { return _id != 0; }
    // Still waiting out its delay or running.
    bool IsTweening() const;
    void Cancel(bool callComplete = false) const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    int _id = 0;
};

// How a value kind travels inside the tween system.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static Vector4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vector4& v) { return v.x; }
};
template <> struct TweenValue<Vector2> {
    static Vector4 Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};
template <> struct TweenValue<Vector3> {
    static Vector4 Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};
template <> struct TweenValue<Color> {
    static Vector4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};

// The settings of a tween that is already registered. Setters act on the running
// tween, so they may also be called later through a kept builder; on a finished or
// cancelled tween they do nothing.
class TweenBuilderBase : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

protected:
    void ApplyDelay(float seconds) const;
    void ApplyEase(Ease ease) const;
    void ApplyIgnoreTimeScale(bool ignore) const;
    void ApplyOnStart(std::function<void()> fn) const;
    void ApplyOnUpdate(std::function<void(const Vector4&)> fn) const;
    void ApplyOnComplete(std::function<void()> fn) const;
    void ApplyLoopCount(int count) const;
    void ApplyPingPong(bool pingPong) const;
    void ApplyCompleteOnOwnerDestroyed(bool complete) const;
    void ApplyFrom(const Vector4& from) const;
};

template <class T> class TweenBuilder : public TweenBuilderBase {
public:
    using TweenBuilderBase::TweenBuilderBase;

    // Seconds to wait before starting (game or real time, as the tween runs).
    TweenBuilder& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return *this;
    }
    TweenBuilder& SetEase(Ease ease) {
        ApplyEase(ease);
        return *this;
    }
    // Runs on real time: keeps going while the time scale is 0.
    TweenBuilder& SetIgnoreTimeScale(bool ignore = true) {
        ApplyIgnoreTimeScale(ignore);
        return *this;
    }
    // When the delay has passed, before the first value.
    TweenBuilder& SetOnStart(std::function<void()> fn) {
        ApplyOnStart(std::move(fn));
        return *this;
    }
    // Every step with the current value (the last step with the end value exactly).
    TweenBuilder& SetOnUpdate(std::function<void(T)> fn) {
        if (fn)
            ApplyOnUpdate([fn = std::move(fn)](const Vector4& v) { fn(TweenValue<T>::Unpack(v)); });
        else
            ApplyOnUpdate(nullptr);
        return *this;
    }
    // Once, after the last step; also on Cancel(id, true).
    TweenBuilder& SetOnComplete(std::function<void()> fn) {
        ApplyOnComplete(std::move(fn));
        return *this;
    }
    // Cycles to play; -1 repeats until cancelled.
    TweenBuilder& SetLoopCount(int count) {
        ApplyLoopCount(count);
        return *this;
    }
    // Every other cycle runs back from the end to the start.
    TweenBuilder& SetPingPong(bool pingPong = true) {
        ApplyPingPong(pingPong);
        return *this;
    }
    // When the owner dies first, call the completion (nothing is written to it).
    TweenBuilder& SetCompleteOnOwnerDestroyed(bool complete = true) {
        ApplyCompleteOnOwnerDestroyed(complete);
        return *this;
    }
    // Start value for a property tween instead of the target's value at its start.
    TweenBuilder& SetFrom(T from) {
        ApplyFrom(TweenValue<T>::Pack(from));
        return *this;
    }
};

} // namespace engine
