#pragma once
// One point of the road network. Links are one-way: a route may go from this
// point to each point of its own list, so a two-way road lists each end at the
// other.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace wildmend {

class RoadPoint : public engine::Component {
public:
    // Made with two empty slots for the scene to fill. NOTE: an empty slot is a
    // data fault; a route search skips it with one warning per point.
    std::vector<engine::Ref<RoadPoint>> Neighbours{2};

    // Position in the parent frame, which routes are measured in.
    engine::Vector3 LocalPosition() const;

private:
    friend class RoadSearch;
    mutable bool _warnedEmptySlot = false;
};

} // namespace wildmend
