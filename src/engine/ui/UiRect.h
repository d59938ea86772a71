#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle.
//
// Units are reference units of the 1080 x 1920 portrait layout, with y
// pointing DOWN, as on the screen:
//   anchors and pivot (0, 0) are the top-left corner, (1, 1) the bottom-right;
//   a positive AnchoredPosition.y moves the element down.
// The anchors mark a region of the parent's rect (a point when min == max);
// SizeDelta is the size beyond that region; AnchoredPosition is the pivot's
// offset from the pivot-weighted anchor point. LocalScale scales the element
// and its children about its pivot (x and y; z is kept for animations).
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;

// Maps an element's local coordinates (relative to its pivot, y down) to
// screen pixels: screen = Origin + Scale * local.
struct UiFrame {
    Vector2 Origin;
    Vector2 Scale{1.0f, 1.0f};
    // The element's own rect in local coordinates.
    engine::Rect LocalRect;

    Vector2 ToScreen(Vector2 local) const { return Origin + Vector2::Scale(Scale, local); }
    engine::Rect ScreenRect() const;
};

class UiRect : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition;
    Vector2 SizeDelta{100.0f, 100.0f};
    Vector3 LocalScale = Vector3::one;

    // One anchor point (min == max): the usual way scene builders place a fixed-size element.
    void SetRect(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);
    // Stretched between two anchors, with insets from the anchored region
    // (left, top from AnchorMin; right, bottom from AnchorMax; positive shrinks).
    void SetStretch(Vector2 anchorMin, Vector2 anchorMax, float left = 0, float top = 0, float right = 0,
                    float bottom = 0);
    // Fills the parent, inset on every side.
    void SetFill(float inset = 0) { SetStretch({0, 0}, {1, 1}, inset, inset, inset, inset); }

    // The rect in local space: the pivot is (0, 0); position is -Pivot * size.
    engine::Rect Rect() const;
    // Width and height in reference units (before LocalScale).
    Vector2 Size() const;
    // The rect on screen in pixels, with every scale above and its own applied.
    engine::Rect ScreenRect() const;
    // The pivot on screen in pixels.
    Vector2 Position() const;
    // Moves AnchoredPosition so the pivot lands on the screen point.
    void SetPosition(Vector2 screenPoint);
    // The screen point in local coordinates (relative to the pivot, y down).
    // False when the element is scaled to nothing.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    Vector2 LocalPointToScreen(Vector2 localPoint) const { return Frame().ToScreen(localPoint); }

    // The nearest Canvas at or above this object; null when there is none.
    Canvas* GetCanvas() const;
    // The canvas that draws this element: the outermost Canvas at or above it
    // (a canvas inside another is drawn as part of it, placed by its UiRect).
    Canvas* GetRootCanvas() const;

    // Where this element is on screen, from its root canvas down (the same
    // placement the drawing walk and the ray casts use). Without a canvas,
    // a 1080 x 1920 screen at scale 1 is assumed.
    UiFrame Frame() const;
    // The frame of a child of parent (the drawing walk builds frames top-down with it).
    static UiFrame ChildFrame(const UiFrame& parent, const UiRect& child);
};

} // namespace engine
