#pragma once
// The marker over the rescue centre on the map: it grows and changes look while
// animals in the centre wait for the player; a tap leads there.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class RescueCentreButton : public engine::Component {
public:
    enum class ButtonState : int32_t { Idle = 0, Highlighted = 1 };
    static constexpr int STATE_HASH = engine::Animator::StringToHash("State");
    static constexpr float HIGHLIGHT_SCALE = 1.25f;

    // Scene setting: the arrow shown while the marker waits on the view's edge (MarkerArea).
    engine::Ref<engine::Image> EdgeArrow;

    ButtonState State() const { return _state; }

    // Called by the map controller after start-up and after each animal event.
    void UpdateButtonState();
    void OnClick();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::UiRect> _rect;
    engine::Ref<engine::Animator> _animator;
    engine::Vector2 _unscaledButtonSize;
    engine::Vector3 _worldPosition;
    bool _placed = false;
    ButtonState _state = ButtonState::Idle;
};

} // namespace wildmend
