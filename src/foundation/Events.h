#pragma once
// The process-wide game event bus.
//
//   Events::Instance().AddListener<NewAnimalCreated>(this, &MapController::OnNewAnimal, false);
//   Events::Instance().Raise(std::make_shared<NewAnimalCreated>(animal));
//   Events::Instance().RemoveListener<NewAnimalCreated>(this, &MapController::OnNewAnimal);
//
// A handler is a member function of an engine object taking `const T&`. Two
// handlers are equal when they are the same member function bound to the same
// object, so registering in a creation hook and removing in the destruction
// hook pair up. Handlers run at once, in registration order, for exactly the
// class named in Raise (the static type, not the run-time class of the event).
//
// NOTE: a handler whose owner has been destroyed is never called: it is
// skipped and dropped from its list. Calling into a deleted object would be
// undefined behaviour, and owners routinely skip their removal while the
// application quits.
//
// Main thread only; the bus takes no locks.
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/GameEvent.h"

namespace wildmend {

class Events {
public:
    static Events& Instance();

    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // Appends the handler to T's list. Unless duplicates are allowed, the last
    // equal handler already there is removed first, so the handler ends up last.
    template <class T, class Owner, class Base>
    void AddListener(Owner* owner, void (Base::*listener)(const T&), bool allowRegisterDuplicates) {
        AddHandler(KeyOf<T>(), MakeHandler<T>(owner, listener), allowRegisterDuplicates);
    }
    template <class T, class Owner, class Base>
    void AddListener(Owner* owner, void (Base::*listener)(const T&) const, bool allowRegisterDuplicates) {
        AddHandler(KeyOf<T>(), MakeHandler<T>(owner, listener), allowRegisterDuplicates);
    }

    // Removes the last handler equal to this one; T's entry goes when its list empties.
    template <class T, class Owner, class Base>
    void RemoveListener(Owner* owner, void (Base::*listener)(const T&)) {
        RemoveHandler(KeyOf<T>(), MakeHandler<T>(owner, listener));
    }
    template <class T, class Owner, class Base>
    void RemoveListener(Owner* owner, void (Base::*listener)(const T&) const) {
        RemoveHandler(KeyOf<T>(), MakeHandler<T>(owner, listener));
    }

    // Calls T's handlers with e. The list is the one current when the raise
    // began: changes made by handlers take effect from the next raise, and a
    // handler that removes itself still runs once. An exception thrown by a
    // handler ends the raise and reaches the caller.
    // Throws std::invalid_argument for a null event, before any lookup.
    template <class T> void Raise(std::shared_ptr<T> e) {
        static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");
        if (!e) ThrowNullEvent();
        Dispatch(KeyOf<T>(), e.get());
    }

    // For tests: the length of T's handler list (0 without an entry), whether
    // T has an entry, and a bus with no handlers at all.
    template <class T> size_t HandlerCount() const { return CountOf(KeyOf<T>()); }
    template <class T> bool HasEntry() const { return _delegates.contains(KeyOf<T>()); }
    void ResetForTests() { _delegates.clear(); }

private:
    Events() = default;

    // Itanium member function pointers are two words; the bytes are the identity.
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        const engine::Object* Owner = nullptr;
        std::weak_ptr<engine::LifeToken> Life;
        void* Target = nullptr; // the owner as the registering type
        const void* MethodType = nullptr;
        MethodBytes Method{};
        void (*Invoke)(const Handler&, const void* event) = nullptr;

        bool IsAlive() const { return !Life.expired(); }
        bool Equals(const Handler& other) const;
    };
    using HandlerList = std::vector<Handler>;

    template <class T> struct KeyTag { static inline char Tag = 0; };
    template <class T> static const void* KeyOf() { return &KeyTag<T>::Tag; }
    template <class M> struct MethodTag { static inline char Tag = 0; };

    template <class T, class Owner, class Method> static Handler MakeHandler(Owner* owner, Method method) {
        static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");
        static_assert(std::is_base_of_v<engine::Object, Owner>, "handlers belong to engine objects");
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "unexpected member function pointer size");
        Handler h;
        if (!owner || !method) return h;
        h.Owner = static_cast<const engine::Object*>(owner);
        h.Life = h.Owner->LifeHandle();
        h.Target = static_cast<void*>(owner);
        h.MethodType = &MethodTag<Method>::Tag;
        std::memcpy(h.Method.data(), &method, sizeof(Method));
        h.Invoke = &Call<T, Owner, Method>;
        return h;
    }

    template <class T, class Owner, class Method> static void Call(const Handler& h, const void* event) {
        Method method;
        std::memcpy(&method, h.Method.data(), sizeof(Method));
        (static_cast<Owner*>(h.Target)->*method)(*static_cast<const T*>(event));
    }

    void AddHandler(const void* key, Handler handler, bool allowDuplicates);
    void RemoveHandler(const void* key, const Handler& handler);
    void Dispatch(const void* key, const void* event);
    void DropDeadHandlers(const void* key);
    size_t CountOf(const void* key) const;
    [[noreturn]] static void ThrowNullEvent();

    // Each list is immutable once stored; a change stores a new one, so a raise
    // can walk the list it started with.
    std::unordered_map<const void*, std::shared_ptr<const HandlerList>> _delegates;
};

} // namespace wildmend
