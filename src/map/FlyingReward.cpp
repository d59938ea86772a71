/*
 * Animates one reward icon from a random spot near its origin to its counter, then destroys it.
 * Start fixes both ends of the flight and hides the icon at scale 0; the routine Fly then grows
 * it, pauses, and moves it along the curve from FlightPoint.
 */
#include "map/FlyingReward.h"

#include <cmath>
#include <numbers>

#include "engine/core/Accessibility.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

// Interpolates angle and length separately, both by t squared. With start (0, 0), target (0, 100)
// and t = 0.5, s is 0.25: the angle is 22.5 degrees and the length 2 + 98 * 0.25 = 26.5. At t = 0
// the point lies 2 units right of the start.
engine::Vector2 FlyingReward::FlightPoint(engine::Vector2 start, engine::Vector2 target, float t) {
    constexpr float PI = std::numbers::pi_v<float>;
    const engine::Vector2 from{2.0f, 0.0f};
    const engine::Vector2 to = target - start;
    const float s = t * t;
    const float a0 = std::atan2(from.y, from.x);
    float turn = std::atan2(to.y, to.x) - a0;
    // Keeps the turn within half a circle, so the sweep takes the shorter way round.
    if (turn > PI) turn -= 2 * PI;
    if (turn < -PI) turn += 2 * PI;
    const float angle = a0 + turn * s;
    const float length = from.Magnitude() + (to.Magnitude() - from.Magnitude()) * s;
    return start + engine::Vector2{std::cos(angle), std::sin(angle)} * length;
}

void FlyingReward::Start() {
    _rect = GetComponent<engine::UiRect>();
    if (Icon) Icon->SetSprite(engine::Sprite::Load(ToString(CommodityType)));
    engine::UiRect* target = CommodityType == CommodityType::Gold ? GoldRewardTarget.Get() : DefaultRewardTarget.Get();
    if (!_rect) return;
    // The middle of the target, whatever its pivot.
    _targetPosition = target ? target->ScreenRect().Center() : _rect->Position();
    _rect->LocalScale = {0, 0, 1};
    // Uniform in the disc.
    const float r = SCATTER_RADIUS * std::sqrt(engine::Random::Value());
    // The square root in r evens out the scatter: a random value of 0.25 gives r = 40, and the
    // disc of half the radius holds a quarter of the area.
    const float a = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    _rect->AnchoredPosition += engine::Vector2{r * std::cos(a), r * std::sin(a)};
    // Must be read after the scatter, or the flight would begin with a jump.
    _startPosition = _rect->Position();
    StartRoutine(Fly());
}

engine::Routine FlyingReward::Fly() {
    co_await engine::WaitForEndOfFrame{};
    // With reduced motion the icon neither grows nor flies: it shows at its
    // counter, at its landing size, for as long as the flight would take.
    const bool still = engine::Accessibility::IsMotionReduced();
    if (still && _rect) {
        _rect->SetPosition(_targetPosition);
        _rect->LocalScale = {0.5f, 0.5f, 1};
    }
    for (float t = 0;;) {
        t += engine::Time::DeltaTime();
        // Reaches full size at 0.25 seconds, so the factor 4 belongs with GROW_SECONDS.
        if (_rect && !still) _rect->LocalScale = {4 * t, 4 * t, 1};
        if (t > GROW_SECONDS) break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{PAUSE_SECONDS};
    for (float t = 0;;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        if (_rect && !still) {
            // Seconds serve directly as progress because FLIGHT_SECONDS is 1. The clamp puts the
            // last frame exactly on the target, at scale 0.5, however long that frame was.
            _rect->SetPosition(FlightPoint(_startPosition, _targetPosition, std::min(t, FLIGHT_SECONDS)));
            const float scale = 1 - 0.5f * std::min(t, FLIGHT_SECONDS);
            _rect->LocalScale = {scale, scale, 1};
        }
        if (t > FLIGHT_SECONDS) break;
    }
    engine::Destroy(&GetSceneObject());
}

} // namespace wildmend
