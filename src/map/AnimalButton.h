#pragma once
// The marker of one animal on the map: it floats over the animal's place (or
// over the vehicle while the animal rides in it), shows by its look whether the
// animal waits for the player, waits for the vehicle or is ready, fills its
// ring while the vehicle drives, and on a tap takes the next map step.
#include <memory>

#include "animals/records/AnimalData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class MapController;

class AnimalButton : public engine::Component {
public:
    enum class ButtonState : int32_t { WaitingRescue = 0, WaitingArrival = 1, ReadyForRescue = 2 };
    static constexpr int STATE_HASH = engine::Animator::StringToHash("State");

    const std::shared_ptr<AnimalData>& Animal() const { return _animal; }
    void SetAnimal(std::shared_ptr<AnimalData> animal);
    void SetMap(MapController* map) { _map = map; }
    // Scene wiring: the animal's picture and the progress ring.
    void SetIcon(engine::Image* icon);
    void SetRing(engine::Image* ring);
    // The arrow shown while the marker waits on its area's edge (MarkerArea), off its place.
    void SetEdgeArrow(engine::Image* arrow);
    bool IsOnEdge() const { return _onEdge; }
    ButtonState State() const { return _state; }
    // The ring's fill, 0 to 1 (below 0 while a replanned drive is longer than planned).
    float Progress() const;

    // Follows the animal's status; a marker whose animal has left the map goes.
    void UpdateButtonState();
    void OnClick();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Place();
    void RefreshRing();

    std::shared_ptr<AnimalData> _animal;
    engine::Ref<MapController> _map;
    engine::Ref<engine::UiRect> _rect;
    engine::Ref<engine::Image> _animalIcon;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _edgeArrow;
    bool _onEdge = false;
    ButtonState _state = ButtonState::WaitingRescue;
    bool _updateTimer = false;
};

} // namespace wildmend
