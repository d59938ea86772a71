#pragma once
// A class-wide or per-object list of callbacks (the merge puzzle's own
// notifications). Subscribing gives an id to unsubscribe with; callbacks may
// subscribe or unsubscribe while being called, which takes effect from the
// next Raise. Owners that can die capture a Ref and test it.
#include <functional>
#include <utility>
#include <vector>

namespace wildmend {

template <class... Args> class Notification {
public:
    using Callback = std::function<void(Args...)>;

    int Subscribe(Callback callback) {
        _entries.push_back({_nextId, std::move(callback)});
        return _nextId++;
    }
    void Unsubscribe(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.Id == id; });
    }
    void Clear() { _entries.clear(); }
    int Count() const { return static_cast<int>(_entries.size()); }
    void Raise(Args... args) const {
        auto entries = _entries;
        for (auto& entry : entries)
            if (entry.Fn) entry.Fn(args...);
    }

private:
    struct Entry {
        int Id;
        Callback Fn;
    };
    std::vector<Entry> _entries;
    int _nextId = 1;
};

} // namespace wildmend
