#pragma once

// Scalar helpers shared by the vector, rotation and colour types.
// Angles are in degrees unless a name says otherwise.

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Machine epsilon of float: the gap between 1 and the next float.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// The type is taken from the first argument only, so Clamp(x, 0, 1) works for a float x.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Min(T a, std::type_identity_t<T> b) {
    return a < b ? a : b;
}

template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Max(T a, std::type_identity_t<T> b) {
    return a > b ? a : b;
}

// Defined for min > max too (gives min), unlike std::clamp.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Abs(T value) {
    return value < 0 ? -value : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Interpolates from -> to with an eased weight (3t^2 - 2t^3, t clamped), not GLSL's edge form.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// Equal within a relative 1e-6, or an absolute 8 epsilons near zero.
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// -1, 0 or +1. NOTE: the sign of 0 is 0.
constexpr float Sign(float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Pow(float f, float p) {
    return std::pow(f, p);
}
inline float Exp(float f) {
    return std::exp(f);
}
inline float Log(float f) {
    return std::log(f);
}
inline float Sin(float radians) {
    return std::sin(radians);
}
inline float Cos(float radians) {
    return std::cos(radians);
}
inline float Tan(float radians) {
    return std::tan(radians);
}
inline float Asin(float f) {
    return std::asin(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan(float f) {
    return std::atan(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float f) {
    return std::floor(f);
}
inline float Ceil(float f) {
    return std::ceil(f);
}
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float f) {
    return std::nearbyint(f);
}

// Converting an out-of-range float to int is undefined, so saturate; NaN gives 0.
constexpr int SaturateToInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
inline int RoundToInt(float f) {
    return SaturateToInt(std::nearbyint(f));
}
inline int FloorToInt(float f) {
    return SaturateToInt(std::floor(f));
}
inline int CeilToInt(float f) {
    return SaturateToInt(std::ceil(f));
}

// Wraps t into [0, length); a length of 0 or less gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Float rounding can land exactly on length for tiny negative t.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

// Goes 0 -> length -> 0 as t grows, period 2 * length.
inline float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Shortest signed difference target - current, in -180..180.
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Interpolates angles along the shorter way round; t is clamped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Steps current towards target by at most maxDelta, never overshooting.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target; velocity is carried between calls by the caller.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = Infinity) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Do not overshoot the original target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = 0.0f;
    }
    return result;
}

} // namespace engine::Mathf
