#pragma once
// What the gestures drive on the map screen. The map camera lives in a later
// layer and implements this, so the input gate can reach it without knowing it.
#include "engine/math/Vector2.h"

namespace wildmend {

class MapCameraInput {
public:
    // Pixels of finger movement, our screen's y down.
    virtual void Pan(engine::Vector2 deltaPosition) = 0;
    virtual void Rotate(engine::Vector2 deltaPosition) = 0;
    // Change of the distance between two fingers, pixels.
    virtual void Zoom(float deltaDistance) = 0;

protected:
    ~MapCameraInput() = default;
};

} // namespace wildmend
