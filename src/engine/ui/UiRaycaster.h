#pragma once
// UI ray casts: which elements lie under a screen point, topmost first. The
// order is the reverse of drawing: canvases by SortOrder (then the order they
// were enabled), within a canvas later in the hierarchy is on top.
// An element is hit when a graphic of it is drawn (enabled, on an active
// object under an enabled canvas), is a ray-cast target and holds the point,
// and no UiGroup at or above it lets rays through. Alpha plays no part: a
// faded element still catches rays unless its group stops blocking them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;

// A component that casts rays into the canvas it belongs to (the nearest
// Canvas at or above its object), nested canvases included.
class UiRaycaster : public Component {
public:
    // Appends the hits of this raycaster's canvas, topmost first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    Canvas* GetCanvas() const;

    // Every enabled canvas, topmost first; appended to results.
    static void RaycastAllCanvases(Vector2 screenPoint, std::vector<RaycastResult>& results);
    // Screen pixels per reference unit of the layout.
    static float ReferenceToPixels();

protected:
    void Awake() override;
};

} // namespace engine
