#pragma once
// A place on the map where an animal in trouble can appear. Its index among the
// map's places is the animal's AnimalData::MapLocation.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "map/RoadPoint.h"

namespace wildmend {

class MapLocation : public engine::Component {
public:
    void SetNearestRoadPoint(RoadPoint* point) { _nearestRoadPoint = point; }
    RoadPoint* NearestRoadPoint() const { return _nearestRoadPoint.Get(); }

    // The road from the rescue centre's road point to this place: that point, the
    // road points towards the place, then the place. Empty when it cannot be reached.
    const std::vector<engine::Vector3>& Route() const { return _route; }
    // Length of that route, map units (0 when it cannot be reached).
    float TravelDistance() const { return _travelDistance; }
    // Works out Route and TravelDistance from the road network of the map this
    // place belongs to.
    void CalculateRoute();

    engine::Vector3 LocalPosition() const;

private:
    engine::Ref<RoadPoint> _nearestRoadPoint;
    std::vector<engine::Vector3> _route;
    float _travelDistance = 0;
};

} // namespace wildmend
