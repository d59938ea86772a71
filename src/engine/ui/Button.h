#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// A pressable element: clicks call OnClick. While a finger holds it, the
// target graphic darkens and the element dips to PRESSED_SCALE; the look goes
// when the finger lifts, slides past the drag threshold or is taken by a drag.
// Not interactable (itself, or a UiGroup above it) means no look and no click.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    static constexpr float PRESSED_SCALE = 0.95f;
    // How much darker the pressed colour is, when no PressedColor is given.
    static constexpr float PRESSED_DARKEN = 0.12f;

    UiEvent<> OnClick;
    bool Interactable = true;
    // Darkened while pressed; unset: the first Image or RoundedRect of this object.
    Ref<Graphic> TargetGraphic;
    // The look's colour (the palette's pressed shade); unset: the colour darkened by PRESSED_DARKEN.
    std::optional<Color> PressedColor;

    // Interactable, enabled, and every UiGroup above allows it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    static Color Darken(Color color, float amount = PRESSED_DARKEN);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    void SetPressedLook(bool pressed);

    bool _pressed = false;
    int _pressFinger = -1;
    Ref<Graphic> _lookGraphic;
    Color _restColor;
    Vector3 _restScale;
};

} // namespace engine
