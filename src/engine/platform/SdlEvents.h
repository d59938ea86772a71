#pragma once
// Backend header: the SDL event listeners of an engine. Input registers here;
// the Display pumps SDL's queue once a frame (in its OnFrameBegin) and hands
// every event to the listeners in the order they were added.
#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/core/EngineSystem.h"

namespace engine {

class SdlEvents : public EngineSystem {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    // The listeners of the current engine (installed on first use); null without an engine.
    static SdlEvents* Get();

    int AddEventListener(Listener listener);
    void RemoveEventListener(int id);
    // Hands one event to every listener; listeners may add or remove listeners.
    void Dispatch(const SDL_Event& event);

private:
    struct Entry {
        int Id;
        Listener Fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace engine
