/*
 * Turns the room events of the rescue centre into gestures of the guide hand. Each handler first
 * stops the gesture on show; those that get an animal may then pass it to Show, which asks the
 * panel for both ends of the drag and leaves the playing to GuideHand.
 */
#include "rescue_centre/FTUEHand.h"

#include "foundation/Events.h"
#include "rescue_centre/PanelRescueCentre.h"

namespace wildmend {

void FTUEHand::Awake() {
    GuideHand::Awake();
    auto& bus = Events::Instance();
    bus.AddListener<RcReceptionEvent>(this, &FTUEHand::OnRcReceptionEvent, false);
    bus.AddListener<RcExaminationEvent>(this, &FTUEHand::OnRcExaminationEvent, false);
    bus.AddListener<RcSurgeryEvent>(this, &FTUEHand::OnRcSurgeryEvent, false);
    bus.AddListener<RcRecoveryEvent>(this, &FTUEHand::OnRcRecoveryEvent, false);
    bus.AddListener<RcRescueVehicleStartedEvent>(this, &FTUEHand::OnRcRescueVehicleStartedEvent, false);
}

void FTUEHand::OnDestroy() {
    GuideHand::OnDestroy();
    if (_isAppQuiting) return;
    auto& bus = Events::Instance();
    bus.RemoveListener<RcReceptionEvent>(this, &FTUEHand::OnRcReceptionEvent);
    bus.RemoveListener<RcExaminationEvent>(this, &FTUEHand::OnRcExaminationEvent);
    bus.RemoveListener<RcSurgeryEvent>(this, &FTUEHand::OnRcSurgeryEvent);
    bus.RemoveListener<RcRecoveryEvent>(this, &FTUEHand::OnRcRecoveryEvent);
    bus.RemoveListener<RcRescueVehicleStartedEvent>(this, &FTUEHand::OnRcRescueVehicleStartedEvent);
}

// Both rooms follow from the animal's status at this moment, so the status must be up to date
// before the event is raised. The animal with Id 0 gets the plain delay, others 10 s more: after a
// reception event 5 s or 15 s.
void FTUEHand::Show(const AnimalData& animal, float delay) {
    PanelRescueCentre* panel = _panelRescueCentre.Get();
    if (!panel) return;
    const int32_t status = static_cast<int32_t>(animal.Status);
    engine::Vector3 from = panel->GetRescueCentreLocationPosition(PanelRescueCentre::GetCurrentRescueCentreLocation(status));
    engine::Vector3 to = panel->GetRescueCentreLocationPosition(PanelRescueCentre::GetNextRescueCentreLocation(status));
    ShowGesture(from, to, animal.Id == 0 ? delay : delay + LATER_ANIMAL_DELAY);
}

void FTUEHand::OnRcReceptionEvent(const RcReceptionEvent& e) {
    Stop();
    if (e.Animal) Show(*e.Animal, 5);
}

// A start event only clears the hand, as the room is now at work; the later one without that mark
// shows the next drag. Surgery and recovery work alike.
void FTUEHand::OnRcExaminationEvent(const RcExaminationEvent& e) {
    Stop();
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
