#pragma once
// The shortest road route between two road points (A*, straight-line distance
// to the goal as the estimate). Ties keep the order the points were met, and a
// point already taken is opened again when a shorter way to it turns up, so the
// route chosen is always the same for the same network.
#include <vector>

#include "engine/math/Vector3.h"

namespace wildmend {

class RoadPoint;

class RoadSearch {
public:
    struct Result {
        bool Reached = false;
        // The goal, then each previous point back to the start.
        std::vector<const RoadPoint*> GoalToStart;
        // Known length at the goal: startLength plus the road from start to goal.
        float Length = 0;
    };

    static Result Run(const RoadPoint& start, const RoadPoint& goal, float startLength);
};

} // namespace wildmend
