/*
 * Keeps one handler list per event type and walks it on a raise. Adding, removing and pruning
 * build a filtered copy and swap it into the map, so a dispatch already walking the old list is
 * undisturbed. Handlers with dead owners are skipped during dispatch and swept afterwards, or
 * dropped when an add or remove rebuilds the list.
 */
#include "foundation/Events.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace wildmend {
namespace {

// Removes the last element equal to handler; true when one was found.
template <class List, class H> bool EraseLastEqual(List& list, const H& handler) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->Equals(handler)) {
            // A reverse iterator's base() points one past its element, so std::next(it).base() is
            // the forward iterator to the match itself.
            list.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

} // namespace

Events& Events::Instance() {
    static Events instance;
    return instance;
}

bool Events::Handler::Equals(const Handler& other) const {
    // The life token tells apart an object from a later one at the same address.
    return Owner == other.Owner && MethodType == other.MethodType && Method == other.Method &&
           !Life.owner_before(other.Life) && !other.Life.owner_before(Life);
}

void Events::AddHandler(const void* key, Handler handler, bool allowDuplicates) {
    // MakeHandler leaves Invoke null when the owner or the method is null, so this one test covers
    // both.
    if (!handler.Invoke) {
        engine::Log::Error("Events: AddListener needs an owner and a handler; ignored");
        return;
    }
    auto it = _delegates.find(key);
    if (it == _delegates.end()) {
        _delegates.emplace(key, std::make_shared<const HandlerList>(HandlerList{std::move(handler)}));
        return;
    }
    HandlerList next;
    next.reserve(it->second->size() + 1);
    for (const Handler& h : *it->second)
        if (h.IsAlive()) next.push_back(h);
    // At most one equal entry goes: adding A to A, B, A gives A, B, A again, so earlier duplicates
    // stay.
    if (!allowDuplicates) EraseLastEqual(next, handler);
    next.push_back(std::move(handler));
    it->second = std::make_shared<const HandlerList>(std::move(next));
}

void Events::RemoveHandler(const void* key, const Handler& handler) {
    auto it = _delegates.find(key);
    if (it == _delegates.end() || !handler.Invoke) return;
    HandlerList next;
    next.reserve(it->second->size());
    for (const Handler& h : *it->second)
        if (h.IsAlive()) next.push_back(h);
    bool removed = EraseLastEqual(next, handler);
    // Nothing matched and no dead handler was filtered out, so the stored list can stay.
    if (!removed && next.size() == it->second->size()) return;
    if (next.empty())
        _delegates.erase(it);
    else
        it->second = std::make_shared<const HandlerList>(std::move(next));
}

void Events::Dispatch(const void* key, const void* event) {
    auto it = _delegates.find(key);
    if (it == _delegates.end()) return;
    // Holding the list keeps it alive and unchanged whatever the handlers do.
    std::shared_ptr<const HandlerList> list = it->second;
    bool sawDead = false;
    try {
        for (const Handler& h : *list) {
            if (!h.IsAlive()) {
                sawDead = true;
                continue;
            }
            h.Invoke(h, event);
        }
    } catch (...) {
        // Dead entries are swept even when a handler throws, before the exception travels on.
        if (sawDead) DropDeadHandlers(key);
        throw;
    }
    if (sawDead) DropDeadHandlers(key);
}

void Events::DropDeadHandlers(const void* key) {
    // Looks the key up again, since handlers may have erased or replaced the entry during the
    // dispatch.
    auto it = _delegates.find(key);
    if (it == _delegates.end()) return;
    HandlerList next;
    for (const Handler& h : *it->second)
        if (h.IsAlive()) next.push_back(h);
    if (next.size() == it->second->size()) return;
    if (next.empty())
        _delegates.erase(it);
    else
        it->second = std::make_shared<const HandlerList>(std::move(next));
}

// Counts stored entries, including dead ones not yet swept.
size_t Events::CountOf(const void* key) const {
    auto it = _delegates.find(key);
    return it == _delegates.end() ? 0 : it->second->size();
}

void Events::ThrowNullEvent() {
    throw std::invalid_argument("Events::Raise: the event \"e\" is null");
}

} // namespace wildmend
