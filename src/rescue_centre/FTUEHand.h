#pragma once
// The drawn hand that shows the next drag in the rescue centre: it appears
// over the animal's room, presses, swings along a bent path to the room of the
// animal's legal next step, lets go and glides back, over and over, until the
// next room event.
#include "animals/records/AnimalData.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class PanelRescueCentre;

class FTUEHand : public ComponentKOV {
public:
    static constexpr float SWEEP_SECONDS = 1.5f;
    static constexpr float RETURN_SECONDS = 0.25f;
    // Later animals wait this much longer before the hand shows.
    static constexpr float LATER_ANIMAL_DELAY = 10.0f;

    // Scene settings.
    engine::Ref<engine::Image> _clickImage;
    engine::Ref<engine::Image> _handImage;
    engine::Ref<PanelRescueCentre> _panelRescueCentre;

    void Show(const AnimalData& animal, float delay);
    void Stop();

    bool IsShowing() const;
    bool IsPressed() const;
    // Where the sweep is at fraction e (0..1, eased) from `from` to `to`: the
    // bend's direction turns into the straight one while its length grows.
    static engine::Vector3 SweepPoint(engine::Vector3 from, engine::Vector3 to, float e);
    static float EaseInOutCubic(float x);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DragRoutine(engine::Vector3 from, engine::Vector3 to, float delay);
    void Place(engine::Vector3 point);
    void OnRcReceptionEvent(const RcReceptionEvent& e);
    void OnRcExaminationEvent(const RcExaminationEvent& e);
    void OnRcSurgeryEvent(const RcSurgeryEvent& e);
    void OnRcRecoveryEvent(const RcRecoveryEvent& e);
    void OnRcRescueVehicleStartedEvent(const RcRescueVehicleStartedEvent& e);

    engine::RoutineHandle _gesture;
    engine::Ref<engine::UiRect> _handRect;
};

} // namespace wildmend
