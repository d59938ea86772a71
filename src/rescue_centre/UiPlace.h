#pragma once
// Where a UI element is, as the rescue centre's pieces pass it around: the
// element's pivot in reference units of its root canvas (x right, y down,
// z 0). Reference units survive a change of window size, screen pixels do not.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class UiRect;
}

namespace wildmend {

class UiPlace {
public:
    // The pivot's canvas point; zero without a canvas.
    static engine::Vector3 Of(const engine::UiRect& rect);
    // Moves the element so that its pivot lands on the canvas point.
    static void Put(engine::UiRect& rect, engine::Vector3 canvasPoint);
    // A screen point (pixels) as a canvas point of rect's canvas.
    static engine::Vector3 FromScreen(const engine::UiRect& rect, engine::Vector2 screenPoint);
};

} // namespace wildmend
