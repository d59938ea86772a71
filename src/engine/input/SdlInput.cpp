/*
 * SDL events arrive through a listener and leave as touch events queued in Input. Fingers are
 * queued directly, under ids kept in a map from SDL's finger to ours; mouse events go through
 * Input's MouseTouchEmulator. Both kinds of position are first converted to drawable pixels, so
 * the geometry has to be current before an event is handled. Losing focus or going to the
 * background drops the held state and cancels all touches.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/SdlEvents.h"

namespace engine {

// A second call returns the existing system and adds no second listener, which would queue every
// event twice.
SdlInput& SdlInput::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<SdlInput>()) return *existing;
    auto* sdl = engine.AddSystem<SdlInput>(engine.GetOrAddSystem<Input>());
    sdl->_engine = &engine;
    sdl->_listenerId = engine.GetOrAddSystem<SdlEvents>().AddEventListener([sdl](const SDL_Event& event) {
        // Sizes are refreshed before each event, so a resize affects the very next position.
        // Without a Display the last geometry stays.
        if (Display* display = Display::Get())
            sdl->SetGeometry(
                {static_cast<float>(display->WindowWidth()), static_cast<float>(display->WindowHeight())},
                {static_cast<float>(display->Width()), static_cast<float>(display->Height())});
        sdl->HandleEvent(event);
    });
    return *sdl;
}

void SdlInput::OnShutdown() {
    // NOTE: listeners go at shutdown, while every system is still alive.
    if (_listenerId == 0 || !_engine) return;
    if (auto* events = _engine->GetSystem<SdlEvents>()) events->RemoveEventListener(_listenerId);
    _listenerId = 0;
}

void SdlInput::SetGeometry(Vector2 windowSize, Vector2 drawableSize) {
    // Empty sizes are ignored and the last usable one kept, because MouseToPixels divides by the
    // window size.
    if (windowSize.x > 0 && windowSize.y > 0) _windowSize = windowSize;
    if (drawableSize.x > 0 && drawableSize.y > 0) _drawableSize = drawableSize;
    _input.Mouse().SetScreenSize(_drawableSize);
}

// With a window 540 wide and a drawable 1080 wide, a mouse x of 100 becomes 200.
Vector2 SdlInput::MouseToPixels(int x, int y) const {
    return {static_cast<float>(x) * _drawableSize.x / _windowSize.x,
            static_cast<float>(y) * _drawableSize.y / _windowSize.y};
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    MouseTouchEmulator& mouse = _input.Mouse();
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touches SDL makes up from the mouse would double the mouse's own finger.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        // The device is part of the key, so equal finger ids on two touch devices stay separate.
        auto key = std::make_pair(static_cast<int64_t>(event.tfinger.touchId),
                                  static_cast<int64_t>(event.tfinger.fingerId));
        Vector2 position{event.tfinger.x * _drawableSize.x, event.tfinger.y * _drawableSize.y};
        auto found = _fingers.find(key);
        if (event.type == SDL_FINGERDOWN) {
            // A second down without an up cancels the old finger. Its id is still in the queue at
            // that point, so FreeFingerId picks a different one for the new touch.
            if (found != _fingers.end()) _input.Queue(found->second, position, TouchPhase::Canceled);
            int id = _input.FreeFingerId();
            _fingers[key] = id;
            _input.Queue(id, position, TouchPhase::Began);
        } else if (found != _fingers.end()) {
            bool up = event.type == SDL_FINGERUP;
            // Queued before the erase, which invalidates the iterator. A motion or up with no map
            // entry is dropped, as happens to a finger still resting on the screen after focus was
            // lost.
            _input.Queue(found->second, position, up ? TouchPhase::Ended : TouchPhase::Moved);
            if (up) _fingers.erase(found);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return; // already seen as a finger
        MouseTouchEmulator::Button button;
        if (event.button.button == SDL_BUTTON_LEFT)
            button = MouseTouchEmulator::Button::Left;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            button = MouseTouchEmulator::Button::Right;
        else
            return;
        _mousePosition = MouseToPixels(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            mouse.ButtonDown(button, _mousePosition, _ctrlHeld);
        else
            mouse.ButtonUp(button, _mousePosition);
        return;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        _mousePosition = MouseToPixels(event.motion.x, event.motion.y);
        mouse.Motion(_mousePosition);
        return;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
        // SDL reports flipped scrolling with the opposite sign; negating it gives the same zoom
        // direction under either setting.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        _mousePosition = MouseToPixels(event.wheel.mouseX, event.wheel.mouseY);
        mouse.Wheel(_mousePosition, notches);
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Ctrl is read only when a button goes down, so changing it during a drag does not alter
        // the gesture.
        if (event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL)
            _ctrlHeld = event.type == SDL_KEYDOWN;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _fingers.clear();
            // The key-up may go to another window, which would leave Ctrl stuck on.
            _ctrlHeld = false;
            _input.CancelAll();
        }
        return;
    // Same cleanup as for lost focus; the fingers show as Canceled in the next touch list built.
    case SDL_APP_WILLENTERBACKGROUND:
        _fingers.clear();
        _ctrlHeld = false;
        _input.CancelAll();
        return;
    default:
        return;
    }
}

} // namespace engine
