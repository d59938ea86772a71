/*
 * Turns anchors, pivot, offset and size into a UiFrame: a screen origin and scale plus a rect
 * around the pivot. Queries start at the drawing canvas and apply ChildFrame once for each UiRect
 * down to the element. Nothing is cached, so every call walks the parents again and sees their
 * current values. SetPosition works the other way, from a screen point back to AnchoredPosition.
 */
#include "engine/ui/UiRect.h"

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Below this, a scale on either axis counts as zero, because mapping a screen point back divides
// by it. The tests use the absolute value, so mirrored (negative) scales still work.
constexpr float MIN_SCALE = 1e-6f;

// The canvas that draws object: the outermost Canvas at or above it, since a
// canvas inside another is drawn as part of it (see UiRenderSystem).
Canvas* DrawingCanvas(const SceneObject* object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = object; o; o = o->Parent())
        if (Canvas* canvas = o->GetComponent<Canvas>()) found = canvas;
    return found;
}

// The frame of the canvas that draws object, and the UiRects from just below
// that canvas down to object (upper first). The drawing canvas's own UiRect is
// the canvas itself and is not in the chain; a nested canvas's UiRect places
// it like any other element's, as the drawing walk does.
UiFrame RootFrame(const SceneObject* object, std::vector<const UiRect*>& chain) {
    chain.clear();
    const Canvas* canvas = nullptr;
    size_t below = 0;
    for (const SceneObject* o = object; o; o = o->Parent()) {
        // Checked before this object's rect is pushed, so below leaves that rect out. A canvas
        // further up overwrites both values, which makes the outermost one win.
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            canvas = c;
            below = chain.size();
        }
        if (auto* rect = o->GetComponent<UiRect>()) chain.push_back(rect);
    }
    // Cuts off the canvas's own rect and any above it. With rects on an element, its panel and the
    // canvas, three are gathered, below is 2, and the element and panel remain.
    if (canvas) chain.resize(below);
    UiFrame root;
    root.LocalRect = {0.0f, 0.0f, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    if (canvas) {
        float s = canvas->ScaleFactor();
        root.Origin = canvas->ScreenRect().Position();
        root.Scale = {s, s};
    }
    return root;
}

// With includeSelf false the result is the frame the object is placed in, which SetPosition needs.
UiFrame FrameOf(const SceneObject* object, bool includeSelf) {
    std::vector<const UiRect*> chain;
    UiFrame frame = RootFrame(object, chain);
    size_t skip = 0;
    // The front entry may belong to an ancestor when the object has no UiRect, so it is skipped
    // only if it is the object's own.
    if (!includeSelf && !chain.empty() && &chain.front()->GetSceneObject() == object) skip = 1;
    // The nearest rect was pushed first, so the loop runs from the back to apply parents before
    // children.
    for (size_t i = chain.size(); i-- > skip;)
        frame = UiRect::ChildFrame(frame, *chain[i]);
    return frame;
}

struct Placement {
    Vector2 PivotPoint; // in the parent's local coordinates
    Vector2 Size;
};

// In a 1000 x 500 parent at (0, 0), anchors (0, 0) to (1, 1), a centred pivot, no offset and
// SizeDelta (-20, -20) give the pivot point (500, 250) and size 980 x 480.
Placement Place(const Rect& parentRect, const UiRect& child) {
    Vector2 anchorMin = parentRect.NormalizedToPoint(child.AnchorMin);
    Vector2 anchorMax = parentRect.NormalizedToPoint(child.AnchorMax);
    Vector2 region = anchorMax - anchorMin;
    return {anchorMin + Vector2::Scale(region, child.Pivot) + child.AnchoredPosition,
            region + child.SizeDelta};
}

} // namespace

Rect UiFrame::ScreenRect() const {
    Vector2 a = ToScreen(LocalRect.Min()), b = ToScreen(LocalRect.Max());
    // A negative scale swaps the corners; Normalized puts them back in order.
    return Rect::MinMaxRect(a.x, a.y, b.x, b.y).Normalized();
}

UiFrame UiRect::ChildFrame(const UiFrame& parent, const UiRect& child) {
    Placement p = Place(parent.LocalRect, child);
    UiFrame frame;
    // The origin uses the parent's scale only. The child's LocalScale enters the frame's scale
    // below, so it resizes the content without moving the pivot.
    frame.Origin = parent.ToScreen(p.PivotPoint);
    frame.Scale = Vector2::Scale(parent.Scale, {child.LocalScale.x, child.LocalScale.y});
    frame.LocalRect = {-child.Pivot.x * p.Size.x, -child.Pivot.y * p.Size.y, p.Size.x, p.Size.y};
    return frame;
}

void UiRect::SetRect(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    AnchorMin = AnchorMax = anchor;
    Pivot = pivot;
    AnchoredPosition = position;
    SizeDelta = size;
}

// Reads the current Pivot, so set that first: changing it afterwards shifts the element off its
// insets.
void UiRect::SetStretch(Vector2 anchorMin, Vector2 anchorMax, float left, float top, float right,
                        float bottom) {
    AnchorMin = anchorMin;
    AnchorMax = anchorMax;
    Vector2 offsetMin{left, top}, offsetMax{-right, -bottom};
    SizeDelta = offsetMax - offsetMin;
    // With left 10, right 30 and pivot 0.5, SizeDelta.x is -40 and AnchoredPosition.x is 10 - 20 =
    // -10, which puts the left edge 10 inside the region.
    AnchoredPosition = offsetMin + Vector2::Scale(SizeDelta, Pivot);
}

UiFrame UiRect::Frame() const {
    return FrameOf(&GetSceneObject(), true);
}

Rect UiRect::Rect() const {
    return Frame().LocalRect;
}

Vector2 UiRect::Size() const {
    return Rect().Size();
}

Rect UiRect::ScreenRect() const {
    return Frame().ScreenRect();
}

Vector2 UiRect::Position() const {
    return Frame().Origin;
}

void UiRect::SetPosition(Vector2 screenPoint) {
    UiFrame parent = FrameOf(&GetSceneObject(), false);
    if (std::fabs(parent.Scale.x) < MIN_SCALE || std::fabs(parent.Scale.y) < MIN_SCALE) return;
    Vector2 target{(screenPoint.x - parent.Origin.x) / parent.Scale.x,
                   (screenPoint.y - parent.Origin.y) / parent.Scale.y};
    // Adding the difference leaves anchors and size alone: a pivot at x 50 with its target at 80
    // moves by 30, in the parent's units.
    AnchoredPosition += target - Place(parent.LocalRect, *this).PivotPoint;
}

// On false, localPoint keeps the value the caller gave it.
bool UiRect::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    UiFrame frame = Frame();
    if (std::fabs(frame.Scale.x) < MIN_SCALE || std::fabs(frame.Scale.y) < MIN_SCALE) return false;
    localPoint = {(screenPoint.x - frame.Origin.x) / frame.Scale.x,
                  (screenPoint.y - frame.Origin.y) / frame.Scale.y};
    return true;
}

bool UiRect::ContainsScreenPoint(Vector2 screenPoint) const {
    UiFrame frame = Frame();
    if (std::fabs(frame.Scale.x) < MIN_SCALE || std::fabs(frame.Scale.y) < MIN_SCALE) return false;
    Vector2 local{(screenPoint.x - frame.Origin.x) / frame.Scale.x,
                  (screenPoint.y - frame.Origin.y) / frame.Scale.y};
    return frame.LocalRect.Contains(local);
}

Canvas* UiRect::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

Canvas* UiRect::GetRootCanvas() const {
    return DrawingCanvas(&GetSceneObject());
}

} // namespace engine
