#pragma once
// The data of one touch gesture notification.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace wildmend {

using SceneObjectList = std::vector<engine::Ref<engine::SceneObject>>;

struct InputEventArgs {
    // Screen pixels, y down: one finger, or the midpoint of two.
    engine::Vector2 startPosition;
    SceneObjectList startSceneObjects;
    SceneObjectList startGUIElements;
    engine::Vector2 position;
    // Movement since the last reported position.
    engine::Vector2 deltaPosition;
    SceneObjectList currentSceneObjects;
    SceneObjectList currentGUIElements;
    float fingersDistance = 0.0f;
    // Change of fingersDistance since the last reported distance.
    float deltaDistance = 0.0f;
    bool startedOverGUI = false;
};

} // namespace wildmend
