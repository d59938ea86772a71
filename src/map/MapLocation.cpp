/*
 * Builds the route from the rescue centre to one place by searching the other way, from the
 * place's nearest road point to the map's rescue-centre point. CalculateRoute needs both points
 * set beforehand; a failure is logged and leaves the place without a route.
 */
#include "map/MapLocation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "map/MapController.h"
#include "map/RoadPoint.h"
#include "map/RoadSearch.h"

namespace wildmend {

engine::Vector3 MapLocation::LocalPosition() const {
    auto* transform = GetComponent<engine::Transform>();
    return transform ? transform->LocalPosition() : engine::Vector3::zero;
}

void MapLocation::CalculateRoute() {
    // Cleared first, so both early returns leave an empty route and length 0 instead of the
    // results of an earlier call.
    _route.clear();
    _travelDistance = 0;
    const std::string& name = GetSceneObject().Name;
    MapController* map = MapController::Of(*this);
    RoadPoint* goal = map ? map->RescueCentreRoadPoint.Get() : nullptr;
    RoadPoint* start = _nearestRoadPoint.Get();
    if (!start || !goal) {
        engine::Log::Error("MapLocation \"" + name + "\": " +
                           (start ? "the map has no rescue-centre road point" : "no nearest road point") +
                           "; it has no route");
        return;
    }
    auto result = RoadSearch::Run(*start, *goal, engine::Vector3::Distance(LocalPosition(), start->LocalPosition()));
    if (!result.Reached) {
        engine::Log::Error("MapLocation \"" + name + "\": the road from \"" + start->GetSceneObject().Name +
                           "\" does not reach the rescue centre; it has no route");
        return;
    }
    // The result lists the goal first, so it is copied in its own order and the place itself goes
    // last.
    for (const RoadPoint* point : result.GoalToStart) _route.push_back(point->LocalPosition());
    _route.push_back(LocalPosition());
    _travelDistance = result.Length;
}

} // namespace wildmend
