/*
 * Drives coroutine-based routines through their waits. Start runs a routine at once up to its
 * first wait, and Resume later visits the entries in start order and runs those whose wait is due.
 * An ended routine is torn down by Finish but stays in _entries until Compact erases it, so loops
 * over the list are not disturbed. The id map holds just the unfinished entries and is what
 * handles are checked against.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    // Destroying a frame may run destructors that touch the scheduler; take
    // the entries out first.
    auto entries = std::move(_entries);
    _entries.clear();
    _byId.clear();
    for (auto& entry : entries) {
        if (entry->Owner && !entry->OwnerLife.expired()) entry->Owner->_routineCount--;
    }
    entries.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.IsValid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->Id = _nextId++;
    entry->Root = std::move(routine);
    // Leaf is the frame Run resumes; it begins as the root, while Finish reads errors from the
    // root's promise.
    entry->Leaf = entry->Root.GetHandle();
    entry->Root.GetHandle().promise().Entry = entry.get();
    entry->Owner = owner;
    if (owner) {
        entry->OwnerLife = owner->LifeHandle();
        owner->_routineCount++;
    }
    RoutineEntry& raw = *entry;
    _byId[raw.Id] = &raw;
    _entries.push_back(std::move(entry));
    // The routine may finish inside Run, so the returned handle can already be stale.
    RoutineHandle handle{raw.Id};
    Run(raw);
    return handle;
}

void RoutineScheduler::Run(RoutineEntry& entry) {
    entry.Running = true;
    // Cleared before resuming; an entry left at None is not due in any phase.
    entry.Wait = RoutineWait::None;
    entry.Leaf.resume();
    entry.Running = false;
    // Teardown waits until resume has returned, because a coroutine frame must not be destroyed
    // while it executes.
    if (entry.Finished || entry.StopRequested) Finish(entry);
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (!entry.Root.IsValid()) return;
    entry.Finished = true;
    if (auto& error = entry.Root.GetHandle().promise().Exception) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine ended by an error: ") + e.what());
        } catch (...) {
            Log::Error("Routine ended by an unknown error");
        }
    }
    // From here IsRunning is false for this id, which makes routines waiting on it due.
    _byId.erase(entry.Id);
    if (entry.Owner && !entry.OwnerLife.expired()) entry.Owner->_routineCount--;
    entry.Owner = nullptr;
    // Destroys the whole chain of frames, nested routines included.
    Routine dead = std::move(entry.Root);
    // The frames die with the local at the closing brace, after the entry has reached its final
    // state, so a destructor that calls Stop with this id finds nothing.
    entry.Leaf = {};
    _needsCompact = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.Id);
    if (it == _byId.end()) return;
    RoutineEntry& entry = *it->second;
    if (entry.Running) {
        // A routine stopping itself is only marked; Run finishes it once it suspends.
        entry.StopRequested = true;
        return;
    }
    Finish(entry);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& entry : _entries) {
        if (entry->Owner != owner || entry->Finished) continue;
        if (entry->Running)
            entry->StopRequested = true;
        else
            Finish(*entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.Id);
    return it != _byId.end() && !it->second->Finished && !it->second->StopRequested;
}

bool RoutineScheduler::IsDue(const RoutineEntry& entry, RoutinePhase phase) const {
    if (phase == RoutinePhase::EndOfFrame) return entry.Wait == RoutineWait::EndOfFrame;
    int64_t frame = Time::FrameCount();
    switch (entry.Wait) {
    // The frame test holds a wait back for at least one frame: with Frame 10 and a deadline
    // already passed, it is due in frame 11, not in 10.
    case RoutineWait::GameTime: return frame > entry.Frame && Time::Now() >= entry.Deadline;
    case RoutineWait::RealTime: return frame > entry.Frame && Time::UnscaledNow() >= entry.Deadline;
    case RoutineWait::NextFrame: return frame > entry.Frame;
    // No frame test here, so a waiter placed after the awaited routine in _entries can resume in
    // the same pass.
    case RoutineWait::Routine: return !IsRunning(RoutineHandle{entry.WaitFor});
    case RoutineWait::Predicate: return frame > entry.Frame && (!entry.Predicate || entry.Predicate());
    case RoutineWait::None:
    case RoutineWait::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutinePhase phase) {
    // Routines started during this pass already ran up to their first wait.
    size_t count = _entries.size();
    // Indexing is used because a resumed routine may start others and make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *_entries[i];
        if (entry.Finished) continue;
        if (entry.Owner && entry.OwnerLife.expired()) {
            Finish(entry);
            continue;
        }
        if (IsDue(entry, phase)) Run(entry);
    }
    if (_needsCompact) Compact();
}

void RoutineScheduler::Compact() {
    _needsCompact = false;
    // A finished entry that is still Running is kept, since Run reads it after resume returns.
    std::erase_if(_entries, [](auto& entry) { return entry->Finished && !entry->Running; });
}

} // namespace engine
