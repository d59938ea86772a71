#pragma once
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Turns the frame's touches into pointer events for the UI, each finger with
// its own press and drag state:
//   press    down to the topmost handler under the finger (or its nearest ancestor)
//   move     past the drag threshold: the press is no longer a click; an element
//            with a drag handler gets begin drag, then drag on every move
//   release  up to the pressed object; click when released over that same
//            object and still a click; after a drag, drop to the handler under
//            the finger, then end drag to the dragged object
// A cancelled touch gets up and end drag, never click or drop.
// Runs in OnUiEvents, before Start and Update, so components see the frame's UI
// events before their Update.
class EventSystem : public EngineSystem {
public:
    // The drag threshold in reference units of the 1080-wide layout, so it
    // stays the same physical size on any screen.
    static constexpr float DRAG_THRESHOLD = 20.0f;

    // The event system of the current engine (installed on first use); null without an engine.
    static EventSystem* Get();

    // Every UI element under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    // True while the finger is down over a UI element (as of this frame's events).
    bool IsPointerOverUi(int fingerId) const;
    // The state of a finger that is down, or null.
    const PointerEventData* GetPointerData(int fingerId) const;
    // The drag threshold in screen pixels.
    float DragThresholdPixels() const;

    // A press of the back key, handed to the top-most BackHandler in this or
    // the next frame's UI events (one press a frame, in order).
    void SubmitBack() { ++_backPresses; }

    // Off: touches and back presses are ignored and every pointer is let go (up and end drag).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }

    void OnUiEvents() override;
    void OnShutdown() override { _pointers.clear(); }

    // The object that would receive a handler H event: start or its nearest
    // ancestor with an active, enabled component implementing H; or null.
    template <class H> static SceneObject* GetEventHandler(SceneObject* start) {
        for (SceneObject* o = start; o; o = o->Parent())
            if (HasHandler<H>(o)) return o;
        return nullptr;
    }
    // Calls fn on every active, enabled H of target; true when there was one.
    template <class H, class F> static bool Execute(SceneObject* target, F&& fn) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) handlers.emplace_back(c.get());
        for (auto& ref : handlers)
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
        return !handlers.empty();
    }
    // Execute on the first object from start upwards that handles H; returns it
    // (null when a handler destroyed it).
    template <class H, class F> static SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn) {
        Ref<SceneObject> handler = GetEventHandler<H>(start);
        Execute<H>(handler.Get(), fn);
        return handler.Get();
    }

private:
    template <class H> static bool HasHandler(const SceneObject* o) {
        for (auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
        return false;
    }
    void UpdateRaycast(PointerEventData& pointer);
    void Press(PointerEventData& pointer);
    void Move(PointerEventData& pointer);
    void Release(PointerEventData& pointer, bool canceled);

    std::map<int, PointerEventData> _pointers;
    mutable std::vector<RaycastResult> _hits;
    int _backPresses = 0;
    bool _enabled = true;
};

} // namespace engine
