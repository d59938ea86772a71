#pragma once
// The marker of one animal on the map: it floats over the animal's place (or
// over the vehicle while the animal rides in it), shows whether the animal
// waits for the player or for the vehicle, and on a tap of an animal waiting
// for help sends the vehicle.
#include <memory>

#include "animals/records/AnimalData.h"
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

    const std::shared_ptr<AnimalData>& Animal() const { return _animal; }
    void SetAnimal(std::shared_ptr<AnimalData> animal);
    void SetMap(MapController* map) { _map = map; }
    void SetIcon(engine::Image* icon);
    ButtonState State() const { return _state; }

    // Follows the animal's status; a marker whose animal has left the map goes.
    void UpdateButtonState();
    void OnClick();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Place();

    std::shared_ptr<AnimalData> _animal;
    engine::Ref<MapController> _map;
    engine::Ref<engine::UiRect> _rect;
    engine::Ref<engine::Image> _animalIcon;
    ButtonState _state = ButtonState::WaitingRescue;
    bool _updateTimer = false;
};

} // namespace wildmend
