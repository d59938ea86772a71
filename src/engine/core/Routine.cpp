/*
 * Links co_await in a routine to its RoutineEntry, the record through which the wait is described.
 * The wait types fill in that entry when they suspend. A nested routine shares its parent's entry
 * and becomes its Leaf; on finishing, it makes the parent the Leaf again and continues it
 * directly.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

// Waits are counted without drift: a wait is due when the clock is within this
// much of its deadline, so float error never costs an extra frame.
constexpr double WAIT_EPSILON = 1e-6;

RoutineEntry* EntryOf(Routine::Handle h) { return h ? h.promise().Entry : nullptr; }

void SetWait(Routine::Handle h, RoutineWait kind, double deadline = 0) {
    RoutineEntry* entry = EntryOf(h);
    if (!entry) return;
    entry->Wait = kind;
    // A 0.5 second wait begun at 10 is stored as 10.499999.
    entry->Deadline = deadline - WAIT_EPSILON;
    entry->Frame = Time::FrameCount();
    // Drops the predicate of an earlier wait, so callers must set theirs after this call.
    entry->Predicate = nullptr;
}

} // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    if (promise.Continuation) {
        if (promise.Entry) promise.Entry->Leaf = promise.Continuation;
        return promise.Continuation;
    }
    // The outermost routine only marks its entry, also after an exception; its frame stays
    // suspended until the owning Routine destroys it.
    if (promise.Entry) promise.Entry->Finished = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // An awaited temporary Routine lives in its parent's frame, so destroying the parent destroys
    // the nested one too.
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = _handle.promise();
    child.Continuation = parent;
    child.Entry = parent.promise().Entry;
    if (child.Entry) {
        child.Entry->Leaf = _handle;
        child.Entry->Wait = RoutineWait::None;
    }
    // Routines are created suspended; returning the handle starts the child now, without waiting
    // for a frame.
    return _handle;
}

void Routine::await_resume() const {
    // An exception that ended the nested routine surfaces at the parent's co_await.
    if (_handle && _handle.promise().Exception) std::rethrow_exception(_handle.promise().Exception);
}

bool RoutineHandle::IsRunning() const {
    auto* engine = Engine::Current();
    // Without a current engine this is false, so awaiting the handle continues at once.
    return engine && engine->Routines().IsRunning(*this);
}

void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::Routine);
    if (auto* entry = EntryOf(h)) entry->WaitFor = Id;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::GameTime, Time::Now() + Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::RealTime, Time::UnscaledNow() + Seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, RoutineWait::NextFrame); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, RoutineWait::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::Predicate);
    if (auto* entry = EntryOf(h)) entry->Predicate = Predicate;
}

} // namespace engine
