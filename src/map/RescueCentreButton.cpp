/*
 * Keeps the marker over a fixed world point and sizes it by whether animals wait. Awake has to
 * store the plain size before UpdateButtonState can scale it, and Start takes the centre's
 * position from the map; until that has worked LateUpdate leaves the marker alone.
 */
#include "map/RescueCentreButton.h"

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "map/MapController.h"
#include "map/MarkerArea.h"

namespace wildmend {

void RescueCentreButton::Awake() {
    _rect = GetComponent<engine::UiRect>();
    _animator = GetComponent<engine::Animator>();
    if (_rect) _unscaledButtonSize = _rect->SizeDelta;
    if (auto* button = GetComponent<engine::Button>()) button->OnClick.AddListener([this] { OnClick(); });
}

void RescueCentreButton::Start() {
    if (MapController* map = MapController::Of(*this)) {
        _worldPosition = map->RescueCentrePosition();
        _placed = true;
    }
}

void RescueCentreButton::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!_placed || !_rect || !camera) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(_worldPosition);
    // A point behind the camera has no usable screen position, so the marker is parked far off the
    // view and its arrow hidden.
    if (screen.z <= 0) {
        if (engine::Image* arrow = EdgeArrow.Get()) arrow->SetEnabled(false);
        _rect->SetPosition({-10000.0f, -10000.0f});
        return;
    }
    MarkerArea::PlaceMarker(*_rect, {screen.x, screen.y}, EdgeArrow.Get());
}

void RescueCentreButton::UpdateButtonState() {
    if (!_rect) return;
    // Starts from the stored size each time, so repeated calls do not add up: a width of 100
    // becomes 125 and is 125 again on the next call.
    _rect->SizeDelta = _unscaledButtonSize;
    const bool waiting = AnimalManager::Exists() && AnimalManager::Instance()->AreAnimalsWaitingInRescueCentre();
    _state = waiting ? ButtonState::Highlighted : ButtonState::Idle;
    if (waiting) _rect->SizeDelta = _unscaledButtonSize * HIGHLIGHT_SCALE;
    if (_animator) _animator->SetInteger(STATE_HASH, static_cast<int>(_state));
}

void RescueCentreButton::OnClick() {
    if (!GuiManager::Exists()) return;
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    GuiManager::Instance()->OnGoToRescueCentreEvent();
}

} // namespace wildmend
