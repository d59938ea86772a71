#pragma once
// The pointer events of the UI and the interfaces a component inherits to
// receive them. The event system delivers each event to the topmost element
// under the finger that handles it, or to its nearest ancestor that does.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Graphic;

// One UI element hit by a ray cast.
struct RaycastResult {
    Ref<SceneObject> Object;
    // The graphic that was hit (an Image, Text or RoundedRect).
    Ref<engine::Graphic> Graphic;
    Ref<engine::Canvas> Canvas;
    Vector2 ScreenPosition;
    int SortOrder = 0;
    // Place in draw order over all canvases: larger is drawn later (nearer).
    int DrawIndex = 0;
    // Place among the results of its ray cast, 0 the topmost.
    int Index = 0;

    bool IsValid() const { return static_cast<bool>(Object); }
};

// What one finger does from press to release, as the handlers see it.
struct PointerEventData {
    int FingerId = 0;
    // Screen pixels, y down.
    Vector2 Position;
    // Movement since the previous event of this finger.
    Vector2 Delta;
    Vector2 PressPosition;
    // The object that took the press (its down or click handler); null after
    // the press is given up (the finger left for a drag of something else).
    Ref<SceneObject> PointerPress;
    // The topmost element hit at the press, whatever handles it.
    Ref<SceneObject> RawPointerPress;
    // The object receiving the drag events; set from the press when it has a drag handler.
    Ref<SceneObject> PointerDrag;
    // The topmost element under the finger now.
    Ref<SceneObject> PointerEnter;
    bool Dragging = false;
    // Still a click if released on the pressed object: it has not moved past the drag threshold.
    bool EligibleForClick = false;
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;

    // The element under the pointer (the current ray cast's object).
    SceneObject* ObjectUnderPointer() const { return PointerCurrentRaycast.Object.Get(); }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the pressed object when the finger lifts (or when a drag of another
// object takes the finger over).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

// Sent to the element under the finger when a drag is released, before the end of the drag.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
