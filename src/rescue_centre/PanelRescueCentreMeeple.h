#pragma once
// The rescue centre's four guide characters (administrator, nurse, vet,
// driver) in the guide bubble: who says which line on every room event, and the
// way back to the map after the driver's farewell.
#include <cstdint>
#include <functional>
#include <string>
#include <memory>

#include "engine/core/Routine.h"
#include "flow/MeeplePanel.h"
#include "foundation/GameEvents.h"

namespace wildmend {

class PanelRescueCentreMeeple : public MeeplePanel {
public:
    enum class RcZone : int32_t { Reception = 0, ExaminationRoom = 1, Surgery = 2, Recovery = 3, RescueVehicle = 4, NumZones = 5, Null = -1 };

    // Seconds into a line's show before the bubble fades in.
    static constexpr float FADE_IN_DELAY = 0.25f;

    engine::Routine ShowMeeple(RcMeepleType meepleType, RcZone zone, std::string animal, bool enteringZone,
                               std::function<void()> onComplete);
    static std::string GetRandomMeepleText(RcZone zone, RcMeepleType type, const std::string& animal, bool enteringZone);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRcReceptionEvent(const RcReceptionEvent& e);
    void OnRcExaminationEvent(const RcExaminationEvent& e);
    void OnRcSurgeryEvent(const RcSurgeryEvent& e);
    void OnRcRecoveryEvent(const RcRecoveryEvent& e);
    void OnRcRescueVehicleEvent(const RcRescueVehicleStartedEvent& e);
    void Show(RcMeepleType type, RcZone zone, const std::shared_ptr<AnimalData>& animal, bool entering,
              std::function<void()> onComplete = nullptr);
};

} // namespace wildmend
