#pragma once
// The input gate: passes the gestures to the map camera, and only while the
// map is the current screen.
#include <functional>

#include "flow/InputEventArgs.h"
#include "flow/MapCameraInput.h"
#include "foundation/PersistentSceneSingleton.h"

namespace wildmend {

class InputManager : public PersistentSceneSingleton<InputManager> {
public:
    // The camera of the map while the map and its camera are alive, else null.
    // The map lives in a later layer, so the boot scene wires this.
    std::function<MapCameraInput*()> MapCamera;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // NOTE: the state still reads Map while a change of screen leaves it, when
    // the map may already be gone: every handler asks MapCamera afresh.
    MapCameraInput* CameraInMap() const;
    void OnTap(const InputEventArgs& e);
    void OnDrag(const InputEventArgs& e);
    void OnTwoFingerDrag(const InputEventArgs& e);
    void OnPinch(const InputEventArgs& e);
    void OnGestureEnd(const InputEventArgs& e);

    int _tap = 0;
    int _drag = 0;
    int _twoFingerDrag = 0;
    int _pinch = 0;
    int _gestureEnd = 0;
};

} // namespace wildmend
