#pragma once
// The truck in the rescue centre's vehicle bay. From the animals' statuses and
// the vehicle's timetable it stands in the bay or is away; while away a badge
// shows the time until the vehicle is back (and the animal it brings). It
// drives in shortly before the vehicle arrives and drives off after a healed
// animal was put on board.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Animator;
class Image;
class Text;
} // namespace engine

namespace wildmend {

class RCTruckController : public ComponentKOV {
public:
    enum class TruckState { InBay, Away, Arriving, Leaving };

    // The truck drives in when the vehicle is due this soon, seconds.
    static constexpr double ARRIVAL_WINDOW = 2.5;
    static constexpr float EXIT_DELAY = 2.0f;

    // Scene settings: the truck's machine has the triggers "Enter", "Exit",
    // "Out" and rests in its state "InBay" once it has driven in; the badge's
    // machine has the boolean "Show".
    engine::Ref<engine::Animator> _truckAnimator;
    engine::Ref<engine::Animator> _badgeAnimator;
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Image> _animalImage;

    RCTruckController();

    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);

    TruckState State() const { return _state; }
    static std::string StateName(TruckState state);
    bool IsBadgeShown() const { return _badgeShown; }
    bool IsBadgePictureShown() const;
    std::string BadgeText() const;
    // Seconds until the vehicle is back, when it is on its way back; none
    // while it is out at an animal or taking one home.
    static std::optional<double> SecondsUntilBack();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CheckTruckArrivalRoutine();
    void Arrive();
    void SetBadge(bool shown);
    void Listen(bool on);

    int _enterTrigger, _exitTrigger, _outTrigger, _showIcon;
    engine::RoutineHandle _arrival;
    TruckState _state = TruckState::InBay;
    bool _badgeShown = false;
    bool _listening = false;
    engine::WaitForSeconds _pass{1.0f};
};

} // namespace wildmend
