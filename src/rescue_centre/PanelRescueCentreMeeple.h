#pragma once
// The rescue centre's four guide characters (administrator, nurse, vet,
// driver) in one speech bubble: who says which line on every room event, the
// bubble's fade and pop, and the way back to the map after the driver's farewell.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "flow/MeeplePanel.h"
#include "foundation/GameEvents.h"

namespace engine {
class Image;
class Text;
class UiGroup;
class UiRect;
} // namespace engine

namespace wildmend {

class PanelRescueCentreMeeple : public MeeplePanel {
public:
    enum class RcZone : int32_t { Reception = 0, ExaminationRoom = 1, Surgery = 2, Recovery = 3, RescueVehicle = 4, NumZones = 5, Null = -1 };

    // Scene settings.
    engine::Ref<engine::Image> _imgMeeple;
    std::vector<MeepleData> _meeples;
    engine::Ref<engine::UiGroup> _bubbleGroup;
    engine::Ref<engine::UiRect> _bubbleRect;
    engine::Ref<engine::Text> _txtMeeple;

    engine::Routine ShowMeeple(RcMeepleType meepleType, RcZone zone, std::string animal, bool enteringZone,
                               std::function<void()> onComplete);
    void HideMeeple();
    void FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete);
    void TweenBump(engine::UiRect* rect, float delay, engine::Vector3 start, engine::Vector3 mid, engine::Vector3 end,
                   float duration, std::function<void()> onComplete);
    engine::Routine PlayMeepleText(float delay, std::string text, std::function<void()> onComplete);
    static std::string GetRandomMeepleText(RcZone zone, RcMeepleType type, const std::string& animal, bool enteringZone);

    // For the dump and tests: who speaks (Null when the bubble is hidden) and the line.
    RcMeepleType Speaker() const;
    std::string Line() const;
    MeepleTextState TextState() const { return _currentMeepleTextState; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnRcReceptionEvent(const RcReceptionEvent& e);
    void OnRcExaminationEvent(const RcExaminationEvent& e);
    void OnRcSurgeryEvent(const RcSurgeryEvent& e);
    void OnRcRecoveryEvent(const RcRecoveryEvent& e);
    void OnRcRescueVehicleEvent(const RcRescueVehicleStartedEvent& e);
    void Show(RcMeepleType type, RcZone zone, const std::shared_ptr<AnimalData>& animal, bool entering,
              std::function<void()> onComplete = nullptr);
    void StopShow();

    MeepleTextState _currentMeepleTextState = MeepleTextState::Idle;
    engine::RoutineHandle _lineTimer;
    engine::RoutineHandle _showRoutine;
    bool _isFadingInOut = false;
    engine::TweenHandle _tweenFadeMeeple;
    engine::TweenHandle _pop;
    RcMeepleType _speaker = RcMeepleType::Null;
};

} // namespace wildmend
