#pragma once
// Resumable routines as C++20 coroutines.
//
//   engine::Routine Blink(Ref<Image> image) {      // take parameters by value
//       engine::WaitForSeconds wait{0.5f};         // a wait object can be reused
//       while (true) { co_await wait; ... }
//   }
//   component->StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait and is then resumed by the frame
// loop. It belongs to the component that started it and is stopped (its frame
// destroyed, locals' destructors run) when that component is disabled or
// destroyed, or by its handle. `co_await OtherRoutine()` runs a nested routine
// to its end; `co_await handle` waits for an independently started one.
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* Entry = nullptr;
        std::coroutine_handle<> Continuation;
        std::exception_ptr Exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle GetHandle() const { return _handle; }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t Id = 0;
    bool IsValid() const { return Id != 0; }
    explicit operator bool() const { return Id != 0; }
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    // Awaiting a handle waits until that routine has ended (or was stopped).
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits seconds of scaled game time; stands still while the game is paused.
// Always waits at least until the next frame.
struct WaitForSeconds {
    float Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits seconds of real time; goes on while the game is paused.
struct WaitForSecondsRealtime {
    float Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after the current frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) in which the
// predicate holds; it is tested once per frame.
struct WaitUntil {
    std::function<bool()> Predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
