/*
 * Turns queued raw finger events into one list of touches per frame. The static calls go to the
 * current engine's Input and fall back to empty results without one. Reading touches reaches
 * EnsureFrame, which lets BuildFrame run once for a given frame number; later reads in that frame
 * see the same list. BuildFrame ages the previous list, applies the queue in order and puts back
 * the events that must wait, so _touches and _queue together carry a finger's state between
 * frames.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

const char* ToString(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

namespace {
const std::vector<Touch> NO_TOUCHES;

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
} // namespace

Input::Input() : _mouse(*this) {}

Input* Input::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<Input>() : nullptr;
}

int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[index];
}

const std::vector<Touch>& Input::Touches() {
    Input* input = Get();
    return input ? input->CurrentTouches() : NO_TOUCHES;
}

// The pointer refers into the live list, so it must not be kept past the next frame's build, which
// erases and adds elements. GetTouch returns a copy instead.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : Touches())
        if (t.FingerId == fingerId) return &t;
    return nullptr;
}

void Input::Inject(int fingerId, Vector2 position, TouchPhase phase) {
    if (Input* input = Get()) input->Queue(fingerId, position, phase);
}

// The filter decides before the event is stored. CancelAll writes to _queue directly, so its
// cancels do not pass the filter.
void Input::Queue(int fingerId, Vector2 position, TouchPhase phase) {
    if (_filter && !_filter(fingerId, position, phase)) return;
    _queue.push_back({fingerId, position, phase});
}

// With finger 0 down and finger 1 just ended, this gives 1, or 2 if the queue still holds an event
// for finger 1.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        // A touch reported as ended this frame leaves before the next frame's events apply.
        bool used =
            std::any_of(_touches.begin(), _touches.end(),
                        [&](const Touch& t) { return t.FingerId == id && !IsOver(t.Phase); }) ||
            std::any_of(_queue.begin(), _queue.end(), [&](const RawEvent& e) { return e.FingerId == id; });
        if (!used) return id;
    }
}

// The queue is emptied first so that no older event runs ahead of the cancels. The touches
// themselves change only when the next frame is built.
void Input::CancelAll() {
    _queue.clear();
    _mouse.Reset();
    for (const Touch& t : _touches)
        if (!IsOver(t.Phase)) _queue.push_back({t.FingerId, t.Position, TouchPhase::Canceled});
}

const std::vector<Touch>& Input::CurrentTouches() {
    EnsureFrame();
    return _touches;
}

void Input::OnShutdown() {
    _filter = {};
    _queue.clear();
    _touches.clear();
}

void Input::EnsureFrame() {
    long long frame = static_cast<long long>(Time::FrameCount());
    if (frame == _builtFrame || _building) return;
    // Marked before building, so a request for touches made during the build returns the
    // unfinished list instead of recursing.
    _builtFrame = frame;
    _building = true;
    BuildFrame();
    _building = false;
}

Touch* Input::Find(int fingerId) {
    for (Touch& t : _touches)
        if (t.FingerId == fingerId) return &t;
    return nullptr;
}

void Input::BuildFrame() {
    // Runs before the queue is walked, so events the mouse adds here count for this frame and
    // cannot invalidate the loop below.
    _mouse.OnFrame();
    std::erase_if(_touches, [](const Touch& t) { return IsOver(t.Phase); });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {};
    }

    // NOTE: once a finger begins or ends in this frame its later events wait
    // for the next frame, so no phase is ever skipped.
    std::vector<RawEvent> carried;
    std::vector<int> held;
    auto hold = [&](const RawEvent& e) {
        carried.push_back(e);
        if (std::find(held.begin(), held.end(), e.FingerId) == held.end()) held.push_back(e.FingerId);
    };
    // A down and up queued together for a new finger give Began now; the up is carried, reported
    // as Ended next frame, and the touch is erased in the one after.
    for (const RawEvent& e : _queue) {
        if (std::find(held.begin(), held.end(), e.FingerId) != held.end()) {
            carried.push_back(e);
            continue;
        }
        Touch* t = Find(e.FingerId);
        switch (e.Phase) {
        case TouchPhase::Began:
            if (t) {
                // Down again without an up: the old touch is cancelled first.
                if (t->Phase != TouchPhase::Began) t->Phase = TouchPhase::Canceled;
                hold(e);
            } else {
                _touches.push_back({e.FingerId, e.Position, {}, TouchPhase::Began});
                held.push_back(e.FingerId);
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t) break;
            if (e.Position != t->Position) {
                // Several moves in one frame add up: x going 10, 14, 20 gives a delta of 10.
                t->DeltaPosition += e.Position - t->Position;
                t->Position = e.Position;
                t->Phase = TouchPhase::Moved;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t) break;
            if (t->Phase == TouchPhase::Began) {
                hold(e);
                break;
            }
            t->DeltaPosition += e.Position - t->Position;
            t->Position = e.Position;
            t->Phase = e.Phase;
            held.push_back(e.FingerId);
            break;
        }
    }
    _queue = std::move(carried);
}

} // namespace engine
