/*
 * Keeps a list of SDL event callbacks under ids given out at registration, and passes each
 * dispatched event to them.
 */
#include "engine/platform/SdlEvents.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

SdlEvents* SdlEvents::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<SdlEvents>() : nullptr;
}

int SdlEvents::AddEventListener(Listener listener) {
    int id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void SdlEvents::RemoveEventListener(int id) {
    // Ids are not reused, so an unknown or already removed id matches nothing.
    std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

void SdlEvents::Dispatch(const SDL_Event& event) {
    // A snapshot, so listeners may subscribe or unsubscribe from inside.
    std::vector<Entry> snapshot = _listeners;
    for (auto& entry : snapshot) {
        // Looks in the live list before each call: a listener removed earlier in this event is
        // skipped.
        bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                      [&](const Entry& e) { return e.Id == entry.Id; });
        if (stillThere) entry.Fn(event);
    }
}

} // namespace engine
