/*
 * Reads the touches once a frame and turns them into gestures by comparing them with the state
 * kept since the last report. A landing finger records where the gesture starts and what lies
 * there, movement past a threshold raises drags or pinches, and a lift raises a possible tap and
 * then the gesture's end. Raise copies the shared state into the arguments, so that state must be
 * up to date before each call and cleared only after the last one.
 */
#include "flow/InputModule.h"

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/EventSystem.h"

namespace wildmend {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// An ended or cancelled touch can still be in the frame's list, so the phase decides whether the
// finger counts.
bool IsDown(const Touch& touch) { return touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled; }

Vector2 Midpoint(const Touch& a, const Touch& b) { return (a.Position + b.Position) * 0.5f; }

float Spread(const Touch& a, const Touch& b) { return Vector2::Distance(a.Position, b.Position); }

// Two fingers seldom change phase in the same frame; one that begins, moves or lifts is enough.
bool EitherIs(const Touch& a, const Touch& b, TouchPhase phase) { return a.Phase == phase || b.Phase == phase; }

} // namespace

bool InputModule::IsOverGUI() {
    auto* events = engine::EventSystem::Get();
    if (!events) return false;
    for (const Touch& touch : engine::Input::Touches())
        if (IsDown(touch) && events->IsPointerOverUi(touch.FingerId)) return true;
    return false;
}

SceneObjectList InputModule::GetGUIElementsAt(Vector2 position) {
    SceneObjectList elements;
    if (auto* events = engine::EventSystem::Get())
        for (const engine::RaycastResult& hit : events->RaycastAll(position))
            elements.push_back(hit.Object);
    return elements;
}

SceneObjectList InputModule::GetSceneObjectsAt(Vector2 position) {
    SceneObjectList objects;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return objects;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera->ScreenPointToRay(position), SCENE_RAY_LENGTH))
        objects.push_back(hit.SceneObject);
    return objects;
}

// The blocks are separate tests, not a chain: if one of two fingers moves while the other lifts,
// the movement is reported first and the gesture ends afterwards in the same frame.
void InputModule::ProcessGestures() {
    const std::vector<Touch>& touches = engine::Input::Touches();
    const size_t count = touches.size();

    if (count == 1 && touches[0].Phase == TouchPhase::Began) {
        _fingerPosition = touches[0].Position;
        _deltaPosition = Vector2::zero;
        StartGesture();
    }
    // A second finger restarts the gesture from the midpoint, so the start position and start
    // objects of the first finger are replaced.
    if (count == 2 && EitherIs(touches[0], touches[1], TouchPhase::Began)) {
        _fingerPosition = Midpoint(touches[0], touches[1]);
        _deltaPosition = Vector2::zero;
        _fingersDistance = Spread(touches[0], touches[1]);
        _deltaDistance = 0.0f;
        StartGesture();
    }
    if (count == 1 && touches[0].Phase == TouchPhase::Moved) {
        // After a two-finger gesture ends, the finger left down sends no new Began. Resuming at
        // its present position makes this frame's delta zero, so the view does not jump.
        if (!_inGesture) ResumeGesture(touches[0].Position, 0.0f);
        _deltaPosition = touches[0].Position - _fingerPosition;
        // The reference position moves only when a drag is reported, so slow movement adds up.
        // With a threshold of 2, a move of 1.5 pixels reports nothing, and 1 more in the same
        // direction reports a drag of 2.5.
        if (_deltaPosition.Magnitude() >= _fingerMoveThreshold) {
            _hasMoved = true;
            _fingerPosition = touches[0].Position;
            RefreshObjects();
            Raise(Drag, Fields::Drag);
        }
    }
    if (count == 2 && EitherIs(touches[0], touches[1], TouchPhase::Moved)) {
        if (!_inGesture) ResumeGesture(Midpoint(touches[0], touches[1]), Spread(touches[0], touches[1]));
        Vector2 midpoint = Midpoint(touches[0], touches[1]);
        _deltaPosition = midpoint - _fingerPosition;
        if (_deltaPosition.Magnitude() >= _fingerMoveThreshold) {
            _fingerPosition = midpoint;
            _hasMoved = true;
            RefreshObjects();
            Raise(TwoFingerDrag, Fields::All);
        }
        // Spread is tested apart from the midpoint, so one frame can raise both a two-finger drag
        // and a pinch. Fingers closing from 100 to 97 pixels give -3, hence the absolute value in
        // the test.
        float spread = Spread(touches[0], touches[1]);
        _deltaDistance = spread - _fingersDistance;
        if (std::fabs(_deltaDistance) >= _fingerMoveThreshold) {
            _fingersDistance = spread;
            _hasMoved = true;
            RefreshObjects();
            Raise(Pinch, Fields::All);
        }
    }
    if (count == 1 && touches[0].Phase == TouchPhase::Ended) {
        _fingerPosition = touches[0].Position;
        // Must come before EndGesture, which clears both flags tested here and the object lists
        // the tap carries.
        if (!_startedOverGUI && !_hasMoved) Raise(Tap, Fields::Tap);
        EndGesture();
    }
    if (count == 2 && EitherIs(touches[0], touches[1], TouchPhase::Ended)) {
        _fingerPosition = Midpoint(touches[0], touches[1]);
        EndGesture();
    }
}

// Works from _fingerPosition, which callers must set first. It leaves _hasMoved alone, so a finger
// joining a drag does not make the gesture a possible tap again.
void InputModule::StartGesture() {
    _inGesture = true;
    _startPosition = _fingerPosition;
    _startedOverGUI = IsOverGUI();
    _startGUIElements = GetGUIElementsAt(_fingerPosition);
    _startSceneObjects = GetSceneObjectsAt(_fingerPosition);
    _currentSceneObjects = _startSceneObjects;
    _currentGUIElements = _startGUIElements;
}

void InputModule::ResumeGesture(Vector2 position, float fingersDistance) {
    _fingerPosition = position;
    _fingersDistance = fingersDistance;
    StartGesture();
    // Set after StartGesture by choice only; what matters is that the position above is set before
    // it.
    _hasMoved = true;
}

void InputModule::RefreshObjects() {
    _currentSceneObjects = GetSceneObjectsAt(_fingerPosition);
    _currentGUIElements = GetGUIElementsAt(_fingerPosition);
}

void InputModule::EndGesture() {
    // Listeners get the gesture's last state, so this precedes the resets below.
    Raise(GestureEnd, Fields::All);
    _inGesture = false;
    _startPosition = _fingerPosition = _deltaPosition = Vector2::zero;
    _startSceneObjects.clear();
    _startGUIElements.clear();
    _currentSceneObjects.clear();
    _currentGUIElements.clear();
    _fingersDistance = _deltaDistance = 0.0f;
    _startedOverGUI = false;
    _hasMoved = false;
}

void InputModule::Raise(const Notification& notification, Fields fields) const {
    // Only built for someone listening: the object lists are copied.
    if (notification.ListenerCount() == 0) return;
    InputEventArgs args;
    args.startPosition = _startPosition;
    args.startSceneObjects = _startSceneObjects;
    args.startGUIElements = _startGUIElements;
    args.position = _fingerPosition;
    args.currentSceneObjects = _currentSceneObjects;
    args.currentGUIElements = _currentGUIElements;
    // A tap leaves the delta and the GUI flag at their defaults; the flag is accurate, as a tap is
    // raised only when the gesture did not start over the GUI.
    if (fields != Fields::Tap) {
        args.deltaPosition = _deltaPosition;
        args.startedOverGUI = _startedOverGUI;
    }
    if (fields == Fields::All) {
        args.fingersDistance = _fingersDistance;
        args.deltaDistance = _deltaDistance;
    }
    notification.Invoke(args);
}

} // namespace wildmend
