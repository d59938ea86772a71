#pragma once
// The SDL backend of touch input: translates SDL finger, mouse and keyboard
// events into the touch stream of Input. The only input file that knows SDL.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {

class Engine;
class Input;

class SdlInput : public EngineSystem {
public:
    explicit SdlInput(Input& input) : _input(input) {}

    // Listens to the engine's SDL events (the Display pumps them); once per
    // engine. The geometry then follows the Display.
    static SdlInput& Install(Engine& engine);

    // The drawable in pixels (finger coordinates are normalised to it) and the
    // window in SDL window points (mouse coordinates); they differ on high-DPI screens.
    void SetGeometry(Vector2 windowSize, Vector2 drawableSize);

    void HandleEvent(const SDL_Event& event);

    void OnShutdown() override;

private:
    Vector2 MouseToPixels(int x, int y) const;

    Input& _input;
    Vector2 _windowSize{540, 960};
    Vector2 _drawableSize{540, 960};
    Vector2 _mousePosition;
    bool _ctrlHeld = false;
    // (touch device, SDL finger) -> our finger id
    std::map<std::pair<int64_t, int64_t>, int> _fingers;
    Engine* _engine = nullptr;
    int _listenerId = 0;
};

} // namespace engine
