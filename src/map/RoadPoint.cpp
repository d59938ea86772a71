/*
 * Reads the point's place from its transform, or gives zero when it has none.
 */
#include "map/RoadPoint.h"

#include "engine/scene3d/Transform.h"

namespace wildmend {

engine::Vector3 RoadPoint::LocalPosition() const {
    auto* transform = GetComponent<engine::Transform>();
    return transform ? transform->LocalPosition() : engine::Vector3::zero;
}

} // namespace wildmend
