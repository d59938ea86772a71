#pragma once
// Opens when the player taps an animal the vehicle has reached; its rescue
// button starts the tile-matching level for that animal.
#include "foundation/GameEvents.h"
#include "map/MapAnimalPopup.h"

namespace wildmend {

class PopupMapRescue : public MapAnimalPopup {
public:
    void OnShowRescuePopup(const ShowRescuePopupEvent& e);
    void OnRescueButton();
    void OnCloseButton();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace wildmend
