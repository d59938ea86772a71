#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Input;

// Turns a mouse into touches for desktop play: the left button is one finger;
// the right button, or Ctrl with the left, holds two fingers that move together
// (a two-finger drag); the wheel spreads or closes two fingers around the
// pointer (a pinch), lifted again once the wheel has rested a few frames.
// Distances follow the screen width so gestures feel the same at any size.
class MouseTouchEmulator {
public:
    enum class Button { Left, Right, Middle };

    static constexpr float TWO_FINGER_HALF_SPREAD = 0.08f; // of the screen width
    static constexpr float PINCH_START_SPREAD = 0.25f;     // of the screen width
    static constexpr float PINCH_STEP = 0.03f;             // of the screen width, per wheel notch
    static constexpr float PINCH_MIN_SPREAD = 0.02f;       // of the screen width
    static constexpr int PINCH_IDLE_FRAMES = 8;

    explicit MouseTouchEmulator(Input& input) : _input(input) {}

    void SetScreenSize(Vector2 size) { _screenSize = size; }
    Vector2 ScreenSize() const { return _screenSize; }

    void ButtonDown(Button button, Vector2 position, bool ctrl);
    void ButtonUp(Button button, Vector2 position);
    void Motion(Vector2 position);
    // notches > 0 spreads the fingers (zoom in), < 0 closes them.
    void Wheel(Vector2 position, float notches);
    // Called by Input at the start of each frame.
    void OnFrame();
    // Forgets the mouse's fingers without sending anything (Input cancels them).
    void Reset();

    bool IsPressed() const { return _mode == Mode::OneFinger || _mode == Mode::TwoFingers; }
    bool IsPinching() const { return _mode == Mode::Pinch; }

private:
    enum class Mode { None, OneFinger, TwoFingers, Pinch };
    float Width() const { return _screenSize.x > 0 ? _screenSize.x : 540.0f; }
    void BeginPair(Vector2 centre, float halfSpread);
    void MovePair();
    void EndFingers(Vector2 position);

    Input& _input;
    Vector2 _screenSize;
    Mode _mode = Mode::None;
    Button _button = Button::Left;
    int _fingers[2] = {-1, -1};
    Vector2 _centre;
    float _halfSpread = 0;
    int _idleFrames = 0;
    bool _wheeled = false;
};

} // namespace engine
