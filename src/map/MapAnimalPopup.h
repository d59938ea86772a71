#pragma once
// What the map's two popups share: they are about one animal, show it with its
// blinking picture, open and close through their state machine's triggers
// "Open", "Close" (after an action) and "Cancel" (dismissed), make the animal
// jump, and take one button press per opening.
#include <memory>
#include <string>
#include <vector>

#include "animals/records/AnimalData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Image;
}

namespace wildmend {

class MapAnimalPopup : public ComponentKOV {
public:
    static constexpr int OPEN_TRIGGER = engine::Animator::StringToHash("Open");
    static constexpr int CLOSE_TRIGGER = engine::Animator::StringToHash("Close");
    static constexpr int CANCEL_TRIGGER = engine::Animator::StringToHash("Cancel");
    static constexpr int JUMP_TRIGGER = engine::Animator::StringToHash("Jump");

    // Scene settings: the popup's state machine sits on an object that stays
    // active; the animal's state machine has the trigger "Jump".
    engine::Ref<engine::Animator> PopupAnimator;
    engine::Ref<engine::Animator> AnimalAnimator;
    engine::Ref<engine::Image> AnimalImage;
    engine::Ref<engine::Image> AnimalBlinkImage;
    // The names of the popup's buttons, for automation.
    std::vector<std::string> ButtonNames;

    const std::shared_ptr<AnimalData>& Animal() const { return _animal; }
    bool IsClosing() const { return _closing; }
    // From "Open" until it is hidden again.
    bool IsOpen() const;

protected:
    // Takes the animal, shows its pictures, fires "Open" and plays the opening sound.
    void OpenFor(std::shared_ptr<AnimalData> animal);
    void Fire(int trigger);

    std::shared_ptr<AnimalData> _animal;
    bool _closing = false;
};

} // namespace wildmend
