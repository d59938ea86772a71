/*
 * Opens an animal's popup by loading its normal and blinking pictures and then firing animator
 * triggers; with a null animal the popup still opens and keeps its earlier pictures.
 */
#include "map/MapAnimalPopup.h"

#include "animals/records/AnimalPicture.h"
#include "audio/GuiSound.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace wildmend {

// A set open trigger counts too, so the popup reads as open right after OpenFor, before the
// animator has changed state.
bool MapAnimalPopup::IsOpen() const {
    if (!PopupAnimator) return false;
    return PopupAnimator->IsInState("Opening") || PopupAnimator->IsInState("Open") ||
           PopupAnimator->IsTriggerSet(OPEN_TRIGGER);
}

void MapAnimalPopup::OpenFor(std::shared_ptr<AnimalData> animal) {
    _closing = false;
    _animal = std::move(animal);
    if (_animal) {
        if (AnimalImage) AnimalImage->SetSprite(engine::Sprite::Load(AnimalPictureName(_animal->Type, _animal->Status)));
        if (AnimalBlinkImage)
            AnimalBlinkImage->SetSprite(engine::Sprite::Load(AnimalPictureName(_animal->Type, _animal->Status, true)));
    }
    Fire(OPEN_TRIGGER);
    PlayGuiSound(AudioIdentifier::PopupOpen);
}

void MapAnimalPopup::Fire(int trigger) {
    if (trigger == JUMP_TRIGGER) {
        if (AnimalAnimator) AnimalAnimator->SetTrigger(trigger);
    } else if (PopupAnimator) {
        PopupAnimator->SetTrigger(trigger);
    }
}

} // namespace wildmend
