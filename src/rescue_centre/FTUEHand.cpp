/*
 * Plays a looping drag gesture with two images, a hand and a press mark, to hint at the player's
 * next move. Room events drive it: each handler first stops the running gesture and then, if the
 * animal is ready to be moved, asks Show for a new one. Show takes both end points from the panel
 * and starts DragRoutine, which loops until Stop ends it. The routine's handle is the shared state
 * that ties Show and Stop together.
 */
#include "rescue_centre/FTUEHand.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "rescue_centre/PanelRescueCentre.h"
#include "rescue_centre/UiPlace.h"

namespace wildmend {

namespace {

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

// Two cubic halves that meet at 0.5. For example 0.25 gives 4 * 0.015625 = 0.0625 and 0.75 gives 1
// - 0.0625 = 0.9375, so the motion is slow at both ends.
float FTUEHand::EaseInOutCubic(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (x < 0.5f) return 4 * x * x * x;
    float y = x - 1;
    return 1 + 4 * y * y * y;
}

// The bend depends on the signs of the distance, not on its size. From (0, 0) to (4, 3) it is (2,
// -0.25): the sweep begins at that offset from the start point and reaches (4, 3) at e = 1.
engine::Vector3 FTUEHand::SweepPoint(engine::Vector3 from, engine::Vector3 to, float e) {
    engine::Vector3 delta = to - from;
    engine::Vector3 start = engine::Vector3{2 * Sign(delta.x), 0, 0} + engine::Vector3{0, -0.25f * Sign(delta.y), 0};
    // NOTE: with equal points (or a bend of no length) there is no angle to turn
    // through: the hand moves in a straight line instead of dividing by zero.
    if (start.SqrMagnitude() < 1e-12f || delta.SqrMagnitude() < 1e-12f)
        return from + engine::Vector3::LerpUnclamped(start, delta, e);
    return from + engine::Vector3::SlerpUnclamped(start, delta, e);
}

void FTUEHand::Awake() {
    _handRect = GetComponent<engine::UiRect>();
    auto& bus = Events::Instance();
    bus.AddListener<RcReceptionEvent>(this, &FTUEHand::OnRcReceptionEvent, false);
    bus.AddListener<RcExaminationEvent>(this, &FTUEHand::OnRcExaminationEvent, false);
    bus.AddListener<RcSurgeryEvent>(this, &FTUEHand::OnRcSurgeryEvent, false);
    bus.AddListener<RcRecoveryEvent>(this, &FTUEHand::OnRcRecoveryEvent, false);
    bus.AddListener<RcRescueVehicleStartedEvent>(this, &FTUEHand::OnRcRescueVehicleStartedEvent, false);
    Stop();
}

void FTUEHand::OnDestroy() {
    Stop();
    if (_isAppQuiting) return;
    auto& bus = Events::Instance();
    bus.RemoveListener<RcReceptionEvent>(this, &FTUEHand::OnRcReceptionEvent);
    bus.RemoveListener<RcExaminationEvent>(this, &FTUEHand::OnRcExaminationEvent);
    bus.RemoveListener<RcSurgeryEvent>(this, &FTUEHand::OnRcSurgeryEvent);
    bus.RemoveListener<RcRecoveryEvent>(this, &FTUEHand::OnRcRecoveryEvent);
    bus.RemoveListener<RcRescueVehicleStartedEvent>(this, &FTUEHand::OnRcRescueVehicleStartedEvent);
}

bool FTUEHand::IsShowing() const {
    engine::Image* hand = _handImage.Get();
    return hand && hand->Enabled();
}

bool FTUEHand::IsPressed() const {
    engine::Image* click = _clickImage.Get();
    return click && click->Enabled();
}

// Does not stop an earlier gesture; callers must call Stop first, or the old routine's handle is
// overwritten and can no longer be stopped. Both positions are read here once, so markers that
// move later are not followed. With a delay of 5, animal 0 sees the hand after 5 seconds and the
// others after 15.
void FTUEHand::Show(const AnimalData& animal, float delay) {
    PanelRescueCentre* panel = _panelRescueCentre.Get();
    if (!panel || !IsActiveAndEnabled()) return;
    const int32_t status = static_cast<int32_t>(animal.Status);
    engine::Vector3 from = panel->GetRescueCentreLocationPosition(PanelRescueCentre::GetCurrentRescueCentreLocation(status));
    engine::Vector3 to = panel->GetRescueCentreLocationPosition(PanelRescueCentre::GetNextRescueCentreLocation(status));
    _gesture = StartRoutine(DragRoutine(from, to, animal.Id == 0 ? delay : delay + LATER_ANIMAL_DELAY));
}

void FTUEHand::Stop() {
    if (_gesture) StopRoutine(_gesture);
    _gesture = {};
    if (engine::Image* hand = _handImage.Get()) hand->SetEnabled(false);
    if (engine::Image* click = _clickImage.Get()) click->SetEnabled(false);
}

void FTUEHand::Place(engine::Vector3 point) {
    if (engine::UiRect* rect = _handRect.Get()) UiPlace::Put(*rect, point);
}

engine::Routine FTUEHand::DragRoutine(engine::Vector3 from, engine::Vector3 to, float delay) {
    GetSceneObject().SetAsLastSibling();
    Place(from);
    co_await engine::WaitForSeconds{delay};
    // The references are fetched again after each wait, since the images may have gone in the
    // meantime.
    if (engine::Image* hand = _handImage.Get()) hand->SetEnabled(true);
    co_await engine::WaitForSeconds{0.5f};
    while (true) {
        if (engine::Image* click = _clickImage.Get()) click->SetEnabled(true);
        float t = 0;
        do {
            Place(SweepPoint(from, to, EaseInOutCubic(t / SWEEP_SECONDS)));
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
        } while (t <= SWEEP_SECONDS);
        // The loop ends once t has passed the sweep time, without having drawn the end point, so
        // it is set exactly here.
        Place(to);
        co_await engine::WaitForSeconds{0.25f};
        if (engine::Image* click = _clickImage.Get()) click->SetEnabled(false);
        co_await engine::WaitForSeconds{0.25f};
        t = 0;
        do {
            // The factor 4 makes the glide complete at t = 0.25, which is RETURN_SECONDS; the two
            // must change together.
            Place(to + (from - to) * std::clamp(4 * t, 0.0f, 1.0f));
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
        } while (t <= RETURN_SECONDS);
        Place(from);
        co_await engine::WaitForSeconds{0.5f};
    }
}

void FTUEHand::OnRcReceptionEvent(const RcReceptionEvent& e) {
    Stop();
    // Unlike the handlers below, this one ignores IsStartEvent, so the hint also follows the start
    // of a stay in reception.
    if (e.Animal) Show(*e.Animal, 5);
}

void FTUEHand::OnRcExaminationEvent(const RcExaminationEvent& e) {
    Stop();
    // A start event just hides the hand; the event that is not a start brings it back for the next
    // step.
    if (e.Animal && !e.IsStartEvent) Show(*e.Animal, 3);
}

void FTUEHand::OnRcSurgeryEvent(const RcSurgeryEvent& e) {
    Stop();
    if (e.Animal && !e.IsStartEvent) Show(*e.Animal, 3);
}

void FTUEHand::OnRcRecoveryEvent(const RcRecoveryEvent& e) {
    Stop();
    if (e.Animal && !e.IsStartEvent) Show(*e.Animal, 3);
}

void FTUEHand::OnRcRescueVehicleStartedEvent(const RcRescueVehicleStartedEvent&) {
    Stop();
}

} // namespace wildmend
