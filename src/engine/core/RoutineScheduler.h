/*
 * Holds the records of started routines and the scheduler that owns them. Each entry joins a
 * coroutine to its owner and to what it waits for; Engine::Step calls Resume twice a frame, after
 * Update and after rendering.
 */
#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
struct LifeToken;

enum class RoutineWait { None, GameTime, RealTime, NextFrame, EndOfFrame, Routine, Predicate };

struct RoutineEntry {
    uint64_t Id = 0;
    Routine Root;
    // A plain handle that owns nothing, unlike Root, whose type has a destructor.
    std::coroutine_handle<> Leaf;
    Component* Owner = nullptr;
    // Expires with the owner; the raw pointer above cannot show that.
    std::weak_ptr<LifeToken> OwnerLife;
    RoutineWait Wait = RoutineWait::None;
    double Deadline = 0;
    int64_t Frame = 0;
    uint64_t WaitFor = 0;
    std::function<bool()> Predicate;
    bool Running = false;
    bool Finished = false;
    bool StopRequested = false;
};

enum class RoutinePhase { Update, EndOfFrame };

// Drives every routine of the engine; owned by the Engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Resume(RoutinePhase phase);
    void Clear();
    size_t Count() const { return _byId.size(); }

private:
    void Run(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    bool IsDue(const RoutineEntry& entry, RoutinePhase phase) const;
    void Compact();

    // Entries live on the heap so that the pointers in _byId stay valid when this vector grows.
    std::vector<std::unique_ptr<RoutineEntry>> _entries;
    std::unordered_map<uint64_t, RoutineEntry*> _byId;
    // Starts at 1 because RoutineHandle treats 0 as invalid.
    uint64_t _nextId = 1;
    bool _needsCompact = false;
};

} // namespace engine
