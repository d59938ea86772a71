/*
 * Mouse buttons, motion and wheel drive a small state machine whose mode says which fingers the
 * mouse holds. Each gesture takes ids from Input, queues Began, then Moved, then Ended, and falls
 * back to no mode through Reset. Buttons end their gesture on release, while a pinch is ended by
 * OnFrame or by a button press.
 */
#include "engine/input/MouseTouchEmulator.h"

#include "engine/input/Input.h"

namespace engine {

void MouseTouchEmulator::ButtonDown(Button button, Vector2 position, bool ctrl) {
    if (button == Button::Middle) return;
    // Ending the pinch resets the mode, so the same press goes on to start its own gesture.
    if (_mode == Mode::Pinch) EndFingers(_centre);
    if (_mode != Mode::None) return; // another button already holds fingers
    _button = button;
    if (button == Button::Right || ctrl) {
        _mode = Mode::TwoFingers;
        BeginPair(position, TWO_FINGER_HALF_SPREAD * Width());
        return;
    }
    _mode = Mode::OneFinger;
    _fingers[0] = _input.FreeFingerId();
    _fingers[1] = -1;
    _input.Queue(_fingers[0], position, TouchPhase::Began);
}

void MouseTouchEmulator::ButtonUp(Button button, Vector2 position) {
    if (!IsPressed() || button != _button) return;
    // EndFingers places a pair around _centre and ignores its argument, so the release point must
    // be stored first.
    if (_mode == Mode::TwoFingers) _centre = position;
    EndFingers(position);
}

void MouseTouchEmulator::Motion(Vector2 position) {
    if (_mode == Mode::OneFinger) {
        _input.Queue(_fingers[0], position, TouchPhase::Moved);
    } else if (_mode == Mode::TwoFingers) {
        _centre = position;
        MovePair();
    }
}

// At a width of 540 a pinch starts with a half spread of 67.5, and one notch makes it 75.6;
// closing stops at 5.4. The position counts only when the pinch starts.
void MouseTouchEmulator::Wheel(Vector2 position, float notches) {
    if (notches == 0 || IsPressed()) return;
    if (_mode == Mode::None) {
        _mode = Mode::Pinch;
        BeginPair(position, PINCH_START_SPREAD * Width() * 0.5f);
    }
    float minHalf = PINCH_MIN_SPREAD * Width() * 0.5f;
    _halfSpread += notches * PINCH_STEP * Width() * 0.5f;
    if (_halfSpread < minHalf) _halfSpread = minHalf;
    _wheeled = true;
    MovePair();
}

void MouseTouchEmulator::OnFrame() {
    if (_mode != Mode::Pinch) return;
    if (_wheeled) {
        _wheeled = false;
        _idleFrames = 0;
        return;
    }
    // The pinch is lifted on the eighth frame in a row without a wheel event.
    if (++_idleFrames >= PINCH_IDLE_FRAMES) EndFingers(_centre);
}

void MouseTouchEmulator::Reset() {
    _mode = Mode::None;
    _fingers[0] = _fingers[1] = -1;
}

void MouseTouchEmulator::BeginPair(Vector2 centre, float halfSpread) {
    _centre = centre;
    _halfSpread = halfSpread;
    _idleFrames = 0;
    _fingers[0] = _input.FreeFingerId();
    _input.Queue(_fingers[0], centre - Vector2{halfSpread, 0}, TouchPhase::Began);
    // Asked for only after the first Began is queued; otherwise both fingers would get the same
    // id.
    _fingers[1] = _input.FreeFingerId();
    _input.Queue(_fingers[1], centre + Vector2{halfSpread, 0}, TouchPhase::Began);
}

void MouseTouchEmulator::MovePair() {
    _input.Queue(_fingers[0], _centre - Vector2{_halfSpread, 0}, TouchPhase::Moved);
    _input.Queue(_fingers[1], _centre + Vector2{_halfSpread, 0}, TouchPhase::Moved);
}

void MouseTouchEmulator::EndFingers(Vector2 position) {
    if (_mode == Mode::OneFinger) {
        _input.Queue(_fingers[0], position, TouchPhase::Ended);
    } else if (_mode != Mode::None) {
        _input.Queue(_fingers[0], _centre - Vector2{_halfSpread, 0}, TouchPhase::Ended);
        _input.Queue(_fingers[1], _centre + Vector2{_halfSpread, 0}, TouchPhase::Ended);
    }
    Reset();
}

} // namespace engine
