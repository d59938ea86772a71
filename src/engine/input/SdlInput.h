#pragma once
// The SDL backend of touch input: translates SDL finger, mouse and keyboard
// events into the touch stream of Input. The only input file that knows SDL.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input) : _input(input) {}

    // The drawable in pixels (finger coordinates are normalised to it) and the
    // window in SDL window points (mouse coordinates); they differ on high-DPI screens.
    void SetGeometry(Vector2 windowSize, Vector2 drawableSize);

    void HandleEvent(const SDL_Event& event);

private:
    Vector2 MouseToPixels(int x, int y) const;

    Input& _input;
    Vector2 _windowSize{540, 960};
    Vector2 _drawableSize{540, 960};
    Vector2 _mousePosition;
    bool _ctrlHeld = false;
    // (touch device, SDL finger) -> our finger id
    std::map<std::pair<int64_t, int64_t>, int> _fingers;
};

} // namespace engine
