#pragma once
#include <functional>
#include <vector>

namespace engine {

// A list of callbacks: a widget's (a button's click, a toggle's change) or a
// game object's own notifications.
// Listeners may add or remove listeners while being called; changes take
// effect from the next Invoke.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        _listeners.push_back({_nextId, std::move(listener)});
        return _nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }
    void Invoke(Args... args) const {
        auto listeners = _listeners;
        for (auto& entry : listeners)
            entry.Fn(args...);
    }

private:
    struct Entry {
        int Id;
        Listener Fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace engine
