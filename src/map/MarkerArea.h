#pragma once
// Where the map's markers float: the view less its bars, and clear of what
// lies over the map (the guide's bubble while it shows). A marker whose place
// is out of the area waits on its edge, with an arrow towards the place.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class MarkerArea : public engine::Component {
public:
    // Scene settings, in reference units from the canvas's edges.
    float TopInset = 0;
    float BottomInset = 0;
    float SideInset = 0;
    // Kept clear of while drawn (its groups' alpha above nothing).
    std::vector<engine::Ref<engine::UiRect>> KeepClearOf;

    struct Fit {
        // Where the marker's point goes, in screen pixels.
        engine::Vector2 Point;
        // Moved off its place: the arrow shows, pointing along Towards (unit length).
        bool Moved = false;
        engine::Vector2 Towards;
    };

    // The place for a marker whose point is `point` and whose badge covers
    // `badge` around it (pixels, relative to the point).
    Fit Place(engine::Vector2 point, engine::Rect badge) const;
    // Puts a marker's rect (its pivot is its point) where the area lets it
    // float for `point`, and shows `arrow` (if any) on its rim towards the
    // point while it is moved off it. Whether it was moved.
    static bool PlaceMarker(engine::UiRect& marker, engine::Vector2 point, engine::Image* arrow);

    // The rule itself: the badge inside `view`, then above every rect of
    // `clearOf` it would lie on.
    static Fit FitInto(engine::Vector2 point, engine::Rect badge, engine::Rect view,
                       const std::vector<engine::Rect>& clearOf);
};

} // namespace wildmend
