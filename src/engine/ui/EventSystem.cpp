/*
 * Turns the frame's touches into down, up, click, drag and drop calls on UI objects. OnUiEvents
 * keeps one PointerEventData per finger in _pointers and takes each touch through a raycast, Press
 * when it began, Move, and Release when it ended. Press picks the targets that Move and Release
 * later use. A waiting back press is answered last.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

EventSystem* EventSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    results.clear();
    UiRaycaster::RaycastAllCanvases(screenPoint, results);
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
    auto found = _pointers.find(fingerId);
    return found != _pointers.end() && found->second.PointerCurrentRaycast.IsValid();
}

// The result points into _pointers, so it must not be kept past the finger's release.
const PointerEventData* EventSystem::GetPointerData(int fingerId) const {
    auto found = _pointers.find(fingerId);
    return found == _pointers.end() ? nullptr : &found->second;
}

float EventSystem::DragThresholdPixels() const {
    return DRAG_THRESHOLD * UiRaycaster::ReferenceToPixels();
}

void EventSystem::SetEnabled(bool enabled) {
    // Fingers still held are let go in the next OnUiEvents, not here.
    _enabled = enabled;
}

void EventSystem::OnUiEvents() {
    if (!_enabled) {
        // Back presses that wait while disabled are dropped, not saved for later.
        _backPresses = 0;
        // Let go of every finger once; later touches are not seen.
        while (!_pointers.empty()) {
            // Taken out of the map before its handlers run, so a lookup from them no longer finds
            // this finger.
            auto node = _pointers.extract(_pointers.begin());
            Release(node.mapped(), true);
        }
        return;
    }
    std::vector<Touch> touches = Input::Touches();
    for (const Touch& touch : touches) {
        // Must be worked out before the next line, which inserts a missing finger. A new finger
        // has no earlier position to measure from, so its delta is zero.
        bool isNew = touch.Phase == TouchPhase::Began || !_pointers.contains(touch.FingerId);
        PointerEventData& pointer = _pointers[touch.FingerId];
        if (touch.Phase == TouchPhase::Began) {
            // The same finger id began again while its old press was still open: cancel that press
            // before its state is wiped, so its handlers get their up and end calls.
            if (pointer.PointerPress || pointer.PointerDrag) Release(pointer, true);
            pointer = PointerEventData{};
        }
        pointer.FingerId = touch.FingerId;
        pointer.Delta = isNew ? Vector2{} : touch.Position - pointer.Position;
        pointer.Position = touch.Position;
        // Comes before Press, which copies this raycast as the press raycast and takes its target
        // from it.
        UpdateRaycast(pointer);
        if (touch.Phase == TouchPhase::Began) Press(pointer);
        Move(pointer);
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            Release(pointer, touch.Phase == TouchPhase::Canceled);
            _pointers.erase(touch.FingerId);
        }
    }
    // A finger that vanished without an end (input was reset) is let go.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        bool present = false;
        for (const Touch& t : touches)
            present = present || t.FingerId == it->first;
        if (present) {
            ++it;
            continue;
        }
        // The handlers get a copy, since the entry is erased before Release runs.
        PointerEventData pointer = it->second;
        it = _pointers.erase(it);
        Release(pointer, true);
    }
    // After the touches, so a popup that a tap of this frame opened is the one that answers.
    if (_backPresses > 0) {
        // One press is answered a frame. With two waiting, the second goes next frame to the
        // handler that is topmost by then.
        --_backPresses;
        if (BackHandler* handler = BackHandler::Topmost()) handler->HandleBack();
    }
}

void EventSystem::UpdateRaycast(PointerEventData& pointer) {
    RaycastAll(pointer.Position, _hits);
    pointer.PointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
    pointer.PointerEnter = pointer.PointerCurrentRaycast.Object;
}

void EventSystem::Press(PointerEventData& pointer) {
    pointer.EligibleForClick = true;
    pointer.Delta = {};
    pointer.Dragging = false;
    pointer.PressPosition = pointer.Position;
    pointer.PointerPressRaycast = pointer.PointerCurrentRaycast;
    // NOTE: a handler may destroy objects at once; only Refs are held across handler calls.
    Ref<SceneObject> over = pointer.PointerCurrentRaycast.Object;
    // A press over nothing leaves PointerPress and PointerDrag empty, so this finger sends no
    // click or drag even if it slides onto an element later.
    if (!over) return;
    SceneObject* downHandler = GetEventHandler<IPointerDownHandler>(over.Get());
    Ref<SceneObject> pressed(downHandler);
    Execute<IPointerDownHandler>(downHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
    // An element that only clicks still owns the press.
    if (!downHandler && over) pressed = GetEventHandler<IPointerClickHandler>(over.Get());
    // Set only after OnPointerDown has run, so that handler still sees the press target empty.
    pointer.PointerPress = pressed;
    pointer.RawPointerPress = over;
    // Looked up after the down handler, which may have destroyed the object.
    pointer.PointerDrag = over ? GetEventHandler<IDragHandler>(over.Get()) : nullptr;
}

void EventSystem::Move(PointerEventData& pointer) {
    bool pastThreshold = (pointer.Position - pointer.PressPosition).SqrMagnitude() >=
                         DragThresholdPixels() * DragThresholdPixels();
    // Only Press sets this back to true, so sliding out and returning to the start point does not
    // restore the click.
    if (pastThreshold) pointer.EligibleForClick = false;
    if (pointer.Delta.SqrMagnitude() <= 0 || !pointer.PointerDrag) return;
    if (!pointer.Dragging && pastThreshold) {
        Execute<IBeginDragHandler>(pointer.PointerDrag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
        // Set after OnBeginDrag, which therefore still sees Dragging as false. The first OnDrag
        // follows in this same call.
        pointer.Dragging = true;
    }
    if (!pointer.Dragging) return;
    // A drag of something else takes the finger from the pressed element.
    if (pointer.PointerPress && pointer.PointerPress != pointer.PointerDrag) {
        // Say a finger pressed a button and then drags the list around it: the button gets its up
        // now. With PointerPress cleared, Release sends it neither a second up nor a click. An
        // object that is both pressed and dragged keeps its press until the finger lifts.
        Execute<IPointerUpHandler>(pointer.PointerPress.Get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
        pointer.PointerPress.Reset();
        pointer.RawPointerPress.Reset();
    }
    Execute<IDragHandler>(pointer.PointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(pointer); });
}

// The order is up, then click or drop, then end of drag. A cancel skips the click and drop but
// still sends the other two.
void EventSystem::Release(PointerEventData& pointer, bool canceled) {
    Execute<IPointerUpHandler>(pointer.PointerPress.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    // Read after the up handlers, which may have destroyed it.
    SceneObject* over = pointer.PointerCurrentRaycast.Object.Get();
    if (!canceled) {
        SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        // The finger must lift over the element it pressed: a press on one button that ends on its
        // neighbour clicks neither, even within the drag threshold.
        if (pointer.EligibleForClick && pointer.PointerPress && pointer.PointerPress == clickHandler) {
            Execute<IPointerClickHandler>(clickHandler,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
        } else if (pointer.PointerDrag && pointer.Dragging) {
            ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(pointer); });
        }
    }
    pointer.EligibleForClick = false;
    pointer.PointerPress.Reset();
    pointer.RawPointerPress.Reset();
    // Dragging is cleared only after this call, so OnEndDrag still sees it as true.
    if (pointer.PointerDrag && pointer.Dragging)
        Execute<IEndDragHandler>(pointer.PointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
    pointer.PointerDrag.Reset();
    pointer.Dragging = false;
}

} // namespace engine
