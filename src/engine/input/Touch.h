#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are screen pixels, y down.
struct Touch {
    int FingerId = 0;
    Vector2 Position;
    // Movement since the previous frame.
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
};

const char* ToString(TouchPhase phase);

} // namespace engine
