#pragma once
// The one rescue vehicle. Its job (the animal it serves, its route and when the
// drive ends) is class-wide and kept in the game data store, so it outlives the
// map scene and is saved after every change; every frame the
// vehicle is drawn at the point of its route that the clock gives, so a
// reloaded map shows it at once where it should be.
#include <memory>
#include <vector>

#include "animals/records/AnimalData.h"
#include "animals/records/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
class UiRect;
} // namespace engine

namespace wildmend {

class RescueVehicleController : public engine::Component {
public:
    // Seconds of driving the target runs ahead of the clock while moving.
    static constexpr float LEAD_SECONDS = 1.0f;
    // Closer than this the vehicle stands at its target.
    static constexpr float ARRIVED = 0.05f;
    // Screen pixels the countdown label stands above the vehicle: with the animal
    // on board, and on the way to it.
    static constexpr float LABEL_ABOVE_LOADED = 50.0f;
    static constexpr float LABEL_ABOVE_EMPTY = 25.0f;

    static const std::shared_ptr<AnimalData>& AssignedAnimal();
    // Plans the drive for this animal (or, for none, the drive home).
    void SetAssignedAnimal(std::shared_ptr<AnimalData> value);
    // No animal is assigned; also while it still drives home empty.
    static bool IsAvailable() { return !AssignedAnimal(); }

    // The current drive: local positions from start to destination, its length and
    // its end.
    static const std::vector<engine::Vector3>& Route();
    static float TravelDistance();
    static DateTime ArrivalTime();
    // A fresh game: no job, the last drive ended now. Writes nothing.
    static void ResetSharedState();

    // The countdown label: its holder (shown while the served animal's timer runs) and text.
    void SetTimerLabel(engine::UiRect* holder, engine::Text* text);
    bool IsFollowing() const { return _isFollowing; }
    // Where the clock puts the vehicle now (world).
    engine::Vector3 FollowPosition() const { return _followPosition; }

protected:
    void Start() override;
    void Update() override;

private:
    void Plan(engine::Vector3 from, engine::Vector3 to);
    void RefreshLabel();
    engine::Vector3 LocalPosition() const;

    engine::Ref<engine::UiRect> _timer;
    engine::Ref<engine::Text> _timerText;
    engine::Vector3 _followPosition;
    bool _isFollowing = false;
    bool _updateTimer = false;
};

} // namespace wildmend
