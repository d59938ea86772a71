#pragma once
// One flying reward icon: it pops up near the reward it stands for, waits,
// then sweeps along a curve to its counter (gold to the gold counter, the rest
// to a common target), shrinking to half size, and goes.
#include "animals/records/CommodityType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class FlyingReward : public ComponentKOV {
public:
    static constexpr float SCATTER_RADIUS = 80.0f;
    static constexpr float GROW_SECONDS = 0.25f;
    static constexpr float PAUSE_SECONDS = 0.5f;
    static constexpr float FLIGHT_SECONDS = 1.0f;

    // Set before the icon is activated.
    wildmend::CommodityType CommodityType = wildmend::CommodityType::Gold;

    // Scene settings.
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::UiRect> GoldRewardTarget;
    engine::Ref<engine::UiRect> DefaultRewardTarget;

    // Where the flight at progress t (0 to 1) puts the icon: the short vector to
    // the right turns and grows into the vector to the target, slowly at first.
    static engine::Vector2 FlightPoint(engine::Vector2 start, engine::Vector2 target, float t);

    engine::Vector2 StartPosition() const { return _startPosition; }
    engine::Vector2 TargetPosition() const { return _targetPosition; }

protected:
    void Start() override;

private:
    engine::Routine Fly();

    engine::Ref<engine::UiRect> _rect;
    engine::Vector2 _targetPosition;
    engine::Vector2 _startPosition;
};

} // namespace wildmend
