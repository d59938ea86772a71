#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// An on/off switch: a click flips it. Checkmark is shown while on and
// OffGraphic (if any) while off.
class Toggle : public Component, public IPointerClickHandler {
public:
    // Called with the new value whenever it changes with notify.
    UiEvent<bool> OnValueChanged;
    bool Interactable = true;
    Ref<SceneObject> Checkmark;
    Ref<SceneObject> OffGraphic;

    bool IsOn() const { return _isOn; }
    // A value equal to the current one changes nothing and calls no one.
    void SetIsOn(bool value, bool notify = true);
    // Interactable, enabled, and every UiGroup above allows it.
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowState();

    bool _isOn = false;
};

} // namespace engine
