/*
 * Plays a looping drag gesture with a hand image and a click image. ShowGesture stores the two end
 * points and starts DragRoutine, which moves the rect frame by frame; Stop ends the routine and
 * hides both images. The end points are shared fields, so MoveGestureOnScreen can shift a gesture
 * while it runs.
 */
#include "rescue_centre/GuideHand.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "rescue_centre/UiPlace.h"

namespace wildmend {

namespace {

// Zero gives 0, so an axis without travel adds nothing to the bend.
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

// Two cubic halves meet at 0.5, where both give 0.5. For x = 0.75, y is -0.25 and the result 1 - 4
// * 0.015625 = 0.9375.
float GuideHand::EaseInOutCubic(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (x < 0.5f) return 4 * x * x * x;
    float y = x - 1;
    return 1 + 4 * y * y * y;
}

// The sweep starts from a short vector, 2 along x and 0.25 against the y direction: a delta of
// (100, -50) gives (2, 0.25). At e = 0 the hand is therefore slightly off the first point, and at
// e = 1 it is on the second.
engine::Vector3 GuideHand::SweepPoint(engine::Vector3 from, engine::Vector3 to, float e) {
    engine::Vector3 delta = to - from;
    engine::Vector3 start = engine::Vector3{2 * Sign(delta.x), 0, 0} + engine::Vector3{0, -0.25f * Sign(delta.y), 0};
    // NOTE: with equal points (or a bend of no length) there is no angle to turn
    // through: the hand moves in a straight line instead of dividing by zero.
    if (start.SqrMagnitude() < 1e-12f || delta.SqrMagnitude() < 1e-12f)
        return from + engine::Vector3::LerpUnclamped(start, delta, e);
    return from + engine::Vector3::SlerpUnclamped(start, delta, e);
}

void GuideHand::Awake() {
    _handRect = GetComponent<engine::UiRect>();
    Stop();
}

void GuideHand::OnDestroy() { Stop(); }

bool GuideHand::IsShowing() const {
    engine::Image* hand = _handImage.Get();
    return hand && hand->Enabled();
}

bool GuideHand::IsPressed() const {
    engine::Image* click = _clickImage.Get();
    return click && click->Enabled();
}

void GuideHand::ShowGesture(engine::Vector3 from, engine::Vector3 to, float delay, int times) {
    // Comes before the active check, so a request to an inactive hand still ends the old gesture.
    Stop();
    if (!IsActiveAndEnabled()) return;
    _from = from;
    _to = to;
    _gesture = StartRoutine(DragRoutine(delay, times));
}

void GuideHand::ShowGestureOnScreen(engine::Vector2 from, engine::Vector2 to, float delay, int times) {
    engine::UiRect* rect = _handRect.Get();
    if (!rect) return;
    ShowGesture(UiPlace::FromScreen(*rect, from), UiPlace::FromScreen(*rect, to), delay, times);
}

void GuideHand::MoveGestureOnScreen(engine::Vector2 from, engine::Vector2 to) {
    engine::UiRect* rect = _handRect.Get();
    if (!rect) return;
    const engine::Vector3 newFrom = UiPlace::FromScreen(*rect, from);
    // Where the hand is now moves along, so a pause in the gesture follows too.
    const engine::Vector3 shift = newFrom - _from;
    // DragRoutine reads both points anew at each step, so a sweep under way bends to the new ones.
    // The shift above needs the old _from and must be taken first.
    _from = newFrom;
    _to = UiPlace::FromScreen(*rect, to);
    if (_gesture) Place(UiPlace::Of(*rect) + shift);
}

void GuideHand::Stop() {
    if (_gesture) StopRoutine(_gesture);
    _gesture = {};
    if (engine::Image* hand = _handImage.Get()) hand->SetEnabled(false);
    if (engine::Image* click = _clickImage.Get()) click->SetEnabled(false);
}

void GuideHand::Place(engine::Vector3 point) {
    if (engine::UiRect* rect = _handRect.Get()) UiPlace::Put(*rect, point);
}

engine::Routine GuideHand::DragRoutine(float delay, int times) {
    GetSceneObject().SetAsLastSibling();
    Place(_from);
    co_await engine::WaitForSeconds{delay};
    if (engine::Image* hand = _handImage.Get()) hand->SetEnabled(true);
    Place(_from);
    co_await engine::WaitForSeconds{0.5f};
    for (int shown = 0; times <= 0 || shown < times; ++shown) {
        if (engine::Image* click = _clickImage.Get()) click->SetEnabled(true);
        float t = 0;
        // The step runs at least once, and a long frame may jump past the end, so the hand is put
        // exactly on _to afterwards.
        do {
            Place(SweepPoint(_from, _to, EaseInOutCubic(t / SWEEP_SECONDS)));
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
        } while (t <= SWEEP_SECONDS);
        Place(_to);
        co_await engine::WaitForSeconds{0.25f};
        if (engine::Image* click = _clickImage.Get()) click->SetEnabled(false);
        co_await engine::WaitForSeconds{0.25f};
        t = 0;
        do {
            // The factor 4 completes the way back in 0.25 s, which is RETURN_SECONDS; the two must
            // change together.
            Place(_to + (_from - _to) * std::clamp(4 * t, 0.0f, 1.0f));
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
        } while (t <= RETURN_SECONDS);
        Place(_from);
        co_await engine::WaitForSeconds{0.5f};
    }
}

} // namespace wildmend
