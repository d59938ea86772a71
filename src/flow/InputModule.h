#pragma once
// Turns the frame's touches (real fingers, or the mouse's emulated ones) into
// gestures: tap, one-finger drag, two-finger drag, pinch and gesture end, each
// handed to its subscribers with what lay under the fingers.
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "flow/InputEventArgs.h"
#include "foundation/PersistentSceneSingleton.h"

namespace wildmend {

class InputModule : public PersistentSceneSingleton<InputModule> {
public:
    using Notification = engine::UiEvent<const InputEventArgs&>;

    // Pixels a finger (or the midpoint, or the spread of two) must move to count.
    static constexpr float FINGER_MOVE_THRESHOLD = 2.0f;
    // Length of the ray into the 3D scene.
    static constexpr float SCENE_RAY_LENGTH = 1000.0f;

    // Class-wide: subscribers outlive any one module.
    static inline Notification Tap;
    static inline Notification Drag;
    static inline Notification TwoFingerDrag;
    static inline Notification Pinch;
    static inline Notification GestureEnd;

    // Some finger that is down lies over a UI element.
    static bool IsOverGUI();
    // The UI elements under the screen point, topmost first.
    static SceneObjectList GetGUIElementsAt(engine::Vector2 position);
    // The 3D objects a ray from the main camera through the screen point meets,
    // nearest first; none without a main camera.
    static SceneObjectList GetSceneObjectsAt(engine::Vector2 position);

protected:
    void Update() override { ProcessGestures(); }

private:
    void ProcessGestures();
    void StartGesture();
    // Carries on a gesture whose other finger lifted: the finger left down
    // starts from where it is, already counted as moved (no tap on its lift).
    void ResumeGesture(engine::Vector2 position, float fingersDistance);
    void RefreshObjects();
    void EndGesture();
    // Which of the gesture's fields a notification carries.
    enum class Fields { Tap, Drag, All };
    void Raise(const Notification& notification, Fields fields) const;

    bool _inGesture = false;
    bool _startedOverGUI = false;
    SceneObjectList _startGUIElements;
    engine::Vector2 _startPosition;
    SceneObjectList _startSceneObjects;
    engine::Vector2 _fingerPosition;
    engine::Vector2 _deltaPosition;
    SceneObjectList _currentSceneObjects;
    SceneObjectList _currentGUIElements;
    float _fingersDistance = 0.0f;
    float _deltaDistance = 0.0f;
    bool _hasMoved = false;
    float _fingerMoveThreshold = FINGER_MOVE_THRESHOLD;
};

} // namespace wildmend
