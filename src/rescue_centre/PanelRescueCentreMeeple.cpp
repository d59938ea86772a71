/*
 * Answers the room events with a character who speaks a line about the animal. Each handler stops
 * the running show, picks a speaker and calls Show, which starts the ShowMeeple routine; that
 * routine picks the line by zone, speaker and direction and passes it to ShowLine. Completion
 * callbacks chain what follows, such as a second speaker or the change to the map.
 */
#include "rescue_centre/PanelRescueCentreMeeple.h"

#include "animals/records/AnimalData.h"
#include "engine/core/Random.h"
#include "flow/GuiManager.h"
#include "foundation/Events.h"
#include "foundation/Strings.h"

namespace wildmend {

namespace {

using Lines = Strings::Game::RescueCentreMeeples;

// Draws a number from the range starting at 0 and compares it with the limit, so Draw(40) is true
// about four times in ten.
bool Draw(int below) {
    return engine::Random::Range(0, 100) < below;
}

} // namespace

void PanelRescueCentreMeeple::Awake() {
    auto& bus = Events::Instance();
    bus.AddListener<RcReceptionEvent>(this, &PanelRescueCentreMeeple::OnRcReceptionEvent, false);
    bus.AddListener<RcExaminationEvent>(this, &PanelRescueCentreMeeple::OnRcExaminationEvent, false);
    bus.AddListener<RcSurgeryEvent>(this, &PanelRescueCentreMeeple::OnRcSurgeryEvent, false);
    bus.AddListener<RcRecoveryEvent>(this, &PanelRescueCentreMeeple::OnRcRecoveryEvent, false);
    bus.AddListener<RcRescueVehicleStartedEvent>(this, &PanelRescueCentreMeeple::OnRcRescueVehicleEvent, false);
    MeeplePanel::Awake();
}

void PanelRescueCentreMeeple::OnDestroy() {
    // The base class is torn down before the quit test, so its cleanup runs in both cases.
    MeeplePanel::OnDestroy();
    if (_isAppQuiting) return;
    auto& bus = Events::Instance();
    bus.RemoveListener<RcReceptionEvent>(this, &PanelRescueCentreMeeple::OnRcReceptionEvent);
    bus.RemoveListener<RcExaminationEvent>(this, &PanelRescueCentreMeeple::OnRcExaminationEvent);
    bus.RemoveListener<RcSurgeryEvent>(this, &PanelRescueCentreMeeple::OnRcSurgeryEvent);
    bus.RemoveListener<RcRecoveryEvent>(this, &PanelRescueCentreMeeple::OnRcRecoveryEvent);
    bus.RemoveListener<RcRescueVehicleStartedEvent>(this, &PanelRescueCentreMeeple::OnRcRescueVehicleEvent);
}

void PanelRescueCentreMeeple::Show(RcMeepleType type, RcZone zone, const std::shared_ptr<AnimalData>& animal,
                                   bool entering, std::function<void()> onComplete) {
    // The name is taken now, so the routine carries a string and not the record; a null animal
    // gives an empty name.
    std::string name = animal ? std::string(ToString(animal->Type)) : std::string();
    // While the panel is inactive no routine starts and onComplete is dropped, so whatever was
    // chained to the line does not follow.
    if (!IsActiveAndEnabled()) return;
    StartShow(ShowMeeple(type, zone, std::move(name), entering, std::move(onComplete)));
}

void PanelRescueCentreMeeple::OnRcReceptionEvent(const RcReceptionEvent& e) {
    StopShow();
    std::shared_ptr<AnimalData> animal = e.Animal;
    bool entering = e.IsStartEvent;
    // The admin's welcome is started when the driver's line completes. The lambda captures copies,
    // because the event reference is no longer valid by then.
    Show(RcMeepleType::Driver, RcZone::Reception, animal, entering, [this, animal, entering] {
        Show(RcMeepleType::Admin, RcZone::Reception, animal, entering);
    });
}

void PanelRescueCentreMeeple::OnRcExaminationEvent(const RcExaminationEvent& e) {
    StopShow();
    Show(RcMeepleType::Nurse, RcZone::ExaminationRoom, e.Animal, e.IsStartEvent);
}

void PanelRescueCentreMeeple::OnRcSurgeryEvent(const RcSurgeryEvent& e) {
    StopShow();
    // The start of surgery only hides the speaker. The end brings the nurse about four times in
    // ten and otherwise the vet, always with the leaving line.
    if (e.IsStartEvent) {
        HideMeeple();
        return;
    }
    Show(Draw(40) ? RcMeepleType::Nurse : RcMeepleType::Vet, RcZone::Surgery, e.Animal, false);
}

void PanelRescueCentreMeeple::OnRcRecoveryEvent(const RcRecoveryEvent& e) {
    StopShow();
    Show(Draw(70) ? RcMeepleType::Nurse : RcMeepleType::Vet, RcZone::Recovery, e.Animal, e.IsStartEvent);
}

void PanelRescueCentreMeeple::OnRcRescueVehicleEvent(const RcRescueVehicleStartedEvent& e) {
    StopShow();
    // The screen changes to the map only when the driver's line completes, so the goodbye is shown
    // first.
    Show(RcMeepleType::Driver, RcZone::RescueVehicle, e.Animal, e.IsStartEvent, [] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
    });
}

// Entering selects the Pre line and leaving the Post line. In examination and surgery any speaker
// but the vet gets the nurse's line; recovery and vehicle lines ignore the speaker, and a finished
// recovery picks evenly between two.
std::string PanelRescueCentreMeeple::GetRandomMeepleText(RcZone zone, RcMeepleType type, const std::string& animal,
                                                         bool enteringZone) {
    std::string_view line;
    switch (zone) {
    case RcZone::ExaminationRoom:
        if (type == RcMeepleType::Vet)
            line = enteringZone ? Lines::VetExaminationPre() : Lines::VetExaminationPost();
        else
            line = enteringZone ? Lines::NurseExaminationPre() : Lines::NurseExaminationPost();
        break;
    case RcZone::Surgery:
        if (type == RcMeepleType::Vet)
            line = enteringZone ? Lines::VetSurgeryPre() : Lines::VetSurgeryPost();
        else
            line = enteringZone ? Lines::NurseSurgeryPre() : Lines::NurseSurgeryPost();
        break;
    case RcZone::Recovery:
        if (enteringZone)
            line = Lines::NurseRecoveryPre();
        else
            line = Draw(50) ? Lines::AdminRecoveryPost01() : Lines::AdminRecoveryPost02();
        break;
    case RcZone::RescueVehicle:
        line = Lines::DriverLeaves();
        break;
    default:
        line = type == RcMeepleType::Admin ? Lines::AdminWelcome() : Lines::DriverArrives();
        break;
    }
    return Strings::Format(line, animal);
}

// The name and callback are taken by value because a coroutine can outlive the call that made it,
// and references to the caller's variables would dangle.
engine::Routine PanelRescueCentreMeeple::ShowMeeple(RcMeepleType meepleType, RcZone zone, std::string animal,
                                                    bool enteringZone, std::function<void()> onComplete) {
    co_await ShowLine(meepleType, GetRandomMeepleText(zone, meepleType, animal, enteringZone), FADE_IN_DELAY,
                      std::move(onComplete));
}

} // namespace wildmend
