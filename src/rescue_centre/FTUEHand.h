#pragma once
// The guide hand in the rescue centre: over the animal's room it shows the
// drag to the room of the animal's legal next step, until the next room event.
#include "animals/records/AnimalData.h"
#include "engine/core/Ref.h"
#include "foundation/GameEvents.h"
#include "rescue_centre/GuideHand.h"

namespace wildmend {

class PanelRescueCentre;

class FTUEHand : public GuideHand {
public:
    // Later animals wait this much longer before the hand shows.
    static constexpr float LATER_ANIMAL_DELAY = 10.0f;

    // Scene settings.
    engine::Ref<PanelRescueCentre> _panelRescueCentre;

    void Show(const AnimalData& animal, float delay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRcReceptionEvent(const RcReceptionEvent& e);
    void OnRcExaminationEvent(const RcExaminationEvent& e);
    void OnRcSurgeryEvent(const RcSurgeryEvent& e);
    void OnRcRecoveryEvent(const RcRecoveryEvent& e);
    void OnRcRescueVehicleStartedEvent(const RcRescueVehicleStartedEvent& e);
};

} // namespace wildmend
