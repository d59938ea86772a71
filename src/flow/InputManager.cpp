/*
 * Listens to the five gesture notifications while enabled and drives the map camera with three of
 * them: a drag pans, a two-finger drag rotates and a pinch zooms. Each of these handlers gets its
 * camera from CameraInMap and drops the gesture when that returns null.
 */
#include "flow/InputManager.h"

#include "flow/GameManager.h"
#include "flow/InputModule.h"

namespace wildmend {

// The returned ids are kept because OnDisable needs them to remove exactly these listeners.
void InputManager::OnEnable() {
    _tap = InputModule::Tap.AddListener([this](const InputEventArgs& e) { OnTap(e); });
    _drag = InputModule::Drag.AddListener([this](const InputEventArgs& e) { OnDrag(e); });
    _twoFingerDrag = InputModule::TwoFingerDrag.AddListener([this](const InputEventArgs& e) { OnTwoFingerDrag(e); });
    _pinch = InputModule::Pinch.AddListener([this](const InputEventArgs& e) { OnPinch(e); });
    _gestureEnd = InputModule::GestureEnd.AddListener([this](const InputEventArgs& e) { OnGestureEnd(e); });
}

// The notifications are static and the callbacks capture this, so a listener left behind could be
// called after the object is gone.
void InputManager::OnDisable() {
    InputModule::Tap.RemoveListener(_tap);
    InputModule::Drag.RemoveListener(_drag);
    InputModule::TwoFingerDrag.RemoveListener(_twoFingerDrag);
    InputModule::Pinch.RemoveListener(_pinch);
    InputModule::GestureEnd.RemoveListener(_gestureEnd);
}

MapCameraInput* InputManager::CameraInMap() const {
    GameManager* game = GameManager::Instance();
    if (!game || game->CurrentGameState() != GameManager::GameState::Map) return nullptr;
    // An unwired MapCamera counts as no camera; calling an empty std::function would throw.
    return MapCamera ? MapCamera() : nullptr;
}

// Taps on the map are the markers' own.
void InputManager::OnTap(const InputEventArgs&) {}

void InputManager::OnDrag(const InputEventArgs& e) {
    if (e.startedOverGUI) return;
    if (MapCameraInput* camera = CameraInMap()) camera->Pan(e.deltaPosition);
}

// A two-finger drag that began over a button still turns the view.
void InputManager::OnTwoFingerDrag(const InputEventArgs& e) {
    if (MapCameraInput* camera = CameraInMap()) camera->Rotate(e.deltaPosition);
}

void InputManager::OnPinch(const InputEventArgs& e) {
    if (MapCameraInput* camera = CameraInMap()) camera->Zoom(e.deltaDistance);
}

void InputManager::OnGestureEnd(const InputEventArgs&) {}

} // namespace wildmend
