/*
 * Decides from the animals' statuses and the vehicle's arrival time whether the component's scene
 * object is switched on. The check runs once shortly after the start and again on each animal
 * status event. The listener lives from Awake to OnDestroy, not merely while the object is
 * visible, because hiding the object is this component's own doing and a later event has to bring
 * it back.
 */
#include "rescue_centre/EnableIfRescueVehicleAvailable.h"

#include "animals/AnimalManager.h"
#include "engine/core/SceneObject.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "persistence/ClockManager.h"

namespace wildmend {

bool EnableIfRescueVehicleAvailable::IsVehicleAvailable() {
    if (!AnimalManager::Exists()) return true;
    AnimalManager* manager = AnimalManager::Instance();
    // Read once, so that all animals are judged against the same moment.
    const DateTime now = ClockManager::CurrentServerTime();
    for (const auto& animal : manager->Animals()) {
        if (!animal) continue;
        if (animal->Status == AnimalStatus::WaitingRescue || animal->Status == AnimalStatus::InRescueVehicle ||
            animal->Status == AnimalStatus::ReturningToNature || manager->RescueVehicleArrivalTime > now)
            return false;
    }
    return true;
}

void EnableIfRescueVehicleAvailable::Evaluate() {
    bool wanted = IsVehicleAvailable();
    // Touches the object only when its state really changes.
    if (GetSceneObject().ActiveSelf() != wanted) GetSceneObject().SetActive(wanted);
}

void EnableIfRescueVehicleAvailable::Awake() {
    Events::Instance().AddListener<AnimalStatusUpdated>(this, &EnableIfRescueVehicleAvailable::OnAnimalStatusUpdated, false);
}

void EnableIfRescueVehicleAvailable::Start() {
    StartRoutine(Helper::DelayThenComplete(FIRST_CHECK_DELAY, [this] { Evaluate(); }));
}

void EnableIfRescueVehicleAvailable::OnDestroy() {
    if (!_isAppQuiting)
        Events::Instance().RemoveListener<AnimalStatusUpdated>(this, &EnableIfRescueVehicleAvailable::OnAnimalStatusUpdated);
}

void EnableIfRescueVehicleAvailable::OnAnimalStatusUpdated(const AnimalStatusUpdated&) {
    Evaluate();
}

} // namespace wildmend
