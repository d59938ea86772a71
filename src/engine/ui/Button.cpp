/*
 * Turns pointer events into a click callback and a pressed look. OnPointerDown ties the look to
 * one finger; OnPointerUp, Update and OnDisable can each end it. Both changes go through
 * SetPressedLook, which saves colour and scale on the way in and restores them on the way out.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

Color Button::Darken(Color color, float amount) {
    float keep = 1.0f - amount;
    // Alpha is kept: with amount 0.12 a channel of 0.5 becomes 0.44.
    return {color.r * keep, color.g * keep, color.b * keep, color.a};
}

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && UiGroup::IsInteractable(&GetSceneObject());
}

void Button::Awake() {
    EventSystem::Get();
}

Graphic* Button::Target() const {
    if (Graphic* target = TargetGraphic.Get()) return target;
    if (auto* image = GetComponent<Image>()) return image;
    return GetComponent<RoundedRect>();
}

void Button::OnPointerDown(PointerEventData& eventData) {
    // A second finger is ignored while the first holds the look.
    if (!IsInteractable() || _pressed) return;
    _pressFinger = eventData.FingerId;
    SetPressedLook(true);
}

void Button::OnPointerUp(PointerEventData& eventData) {
    if (eventData.FingerId == _pressFinger) SetPressedLook(false);
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked anew, as BackHandler can send a click without a press.
    if (IsInteractable()) OnClick.Invoke();
}

void Button::Update() {
    if (!_pressed) return;
    // The finger may have slid off into a drag without lifting.
    EventSystem* events = EventSystem::Get();
    const PointerEventData* pointer = events ? events->GetPointerData(_pressFinger) : nullptr;
    if (!pointer || !pointer->EligibleForClick || pointer->PointerPress != &GetSceneObject() ||
        !IsInteractable())
        SetPressedLook(false);
}

void Button::OnDisable() {
    SetPressedLook(false);
}

void Button::SetPressedLook(bool pressed) {
    // Without this a repeated press would save the darkened colour as the rest colour, and
    // OnDisable on an unpressed button would write a scale that was not saved.
    if (pressed == _pressed) return;
    _pressed = pressed;
    UiRect* rect = GetComponent<UiRect>();
    if (pressed) {
        // Remembered so that the release restores this same graphic even if TargetGraphic has
        // changed meanwhile.
        _lookGraphic = Target();
        if (Graphic* graphic = _lookGraphic.Get()) {
            _restColor = graphic->Color;
            graphic->Color = PressedColor.value_or(Darken(_restColor));
        }
        if (rect) {
            _restScale = rect->LocalScale;
            rect->LocalScale = {_restScale.x * PRESSED_SCALE, _restScale.y * PRESSED_SCALE, _restScale.z};
        }
        return;
    }
    _pressFinger = -1;
    if (Graphic* graphic = _lookGraphic.Get()) graphic->Color = _restColor;
    _lookGraphic.Reset();
    if (rect) rect->LocalScale = _restScale;
}

} // namespace engine
