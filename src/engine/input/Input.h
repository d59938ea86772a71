#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/MouseTouchEmulator.h"
#include "engine/input/Touch.h"

namespace engine {

// The touches of the current frame, built from a queue of raw finger events.
// Platform backends, tests and automation scripts all feed the same queue
// (Inject), so everything downstream sees one stream.
//
// A frame's touches are built the first time they are asked for in that frame,
// in OnUiEvents at the latest, so events queued by any system's OnFrameBegin
// arrive in the same frame. A finger that begins or ends in a frame
// keeps its later events for the next frame: every touch is reported once as
// Began and exactly once as Ended or Canceled.
class Input : public EngineSystem {
public:
    Input();

    // The Input of the current engine (installed on first use); null without an engine.
    static Input* Get();

    static int TouchCount();
    // Touch at index (0..TouchCount()-1) in the order the fingers went down;
    // a default touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // The touch of fingerId this frame, or null.
    static const Touch* FindTouch(int fingerId);

    // Queues a raw finger event; Moved/Stationary for an unknown finger is ignored.
    static void Inject(int fingerId, Vector2 position, TouchPhase phase);
    static void BeginTouch(int fingerId, Vector2 position) { Inject(fingerId, position, TouchPhase::Began); }
    static void MoveTouch(int fingerId, Vector2 position) { Inject(fingerId, position, TouchPhase::Moved); }
    static void EndTouch(int fingerId, Vector2 position) { Inject(fingerId, position, TouchPhase::Ended); }
    static void CancelTouch(int fingerId, Vector2 position) {
        Inject(fingerId, position, TouchPhase::Canceled);
    }

    // The lowest finger id that is neither down nor queued to go down.
    int FreeFingerId() const;
    // Ends every finger (Canceled) and drops the queue, e.g. when the app loses focus.
    void CancelAll();

    void Queue(int fingerId, Vector2 position, TouchPhase phase);
    // Asked of every raw event as it is queued: false drops it. One filter at
    // a time (an empty one lets all through); the owner tracks its fingers.
    using Filter = std::function<bool(int fingerId, Vector2 position, TouchPhase phase)>;
    void SetFilter(Filter filter) { _filter = std::move(filter); }
    const std::vector<Touch>& CurrentTouches();
    MouseTouchEmulator& Mouse() { return _mouse; }

    // Builds the frame even when nothing asks, so the queue never piles up.
    void OnUiEvents() override { EnsureFrame(); }
    void OnShutdown() override;

private:
    struct RawEvent {
        int FingerId;
        Vector2 Position;
        TouchPhase Phase;
    };
    void EnsureFrame();
    void BuildFrame();
    Touch* Find(int fingerId);

    std::vector<Touch> _touches;
    std::vector<RawEvent> _queue;
    MouseTouchEmulator _mouse;
    Filter _filter;
    long long _builtFrame = -1;
    bool _building = false;
};

} // namespace engine
