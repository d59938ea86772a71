/*
 * Flips a switch on a click and updates its two graphics before listeners hear of the change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGroup.h"

namespace engine {

void Toggle::Awake() {
    EventSystem::Get();
    ShowState();
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (value == _isOn) {
        // Shown again even when the value is unchanged, so graphics assigned after Awake can be
        // brought in line.
        ShowState();
        return;
    }
    _isOn = value;
    ShowState();
    if (notify) OnValueChanged.Invoke(_isOn);
}

bool Toggle::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && UiGroup::IsInteractable(&GetSceneObject());
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn, true);
}

void Toggle::ShowState() {
    if (SceneObject* on = Checkmark.Get()) on->SetActive(_isOn);
    if (SceneObject* off = OffGraphic.Get()) off->SetActive(!_isOn);
}

} // namespace engine
