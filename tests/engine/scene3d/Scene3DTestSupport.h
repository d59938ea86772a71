#pragma once

// Small helpers shared by the 3D and physics tests: an engine and objects with transforms.

#include "engine/core/Engine.h"
#include "engine/math/MathTestSupport.h"
#include "engine/scene3d/Ray.h"
#include "engine/scene3d/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing_support {

class Scene3DTest : public ::testing::Test {
protected:
    Transform* Make(std::string name, Vector3 position = Vector3::zero, Quaternion rotation = Quaternion::identity,
                    Vector3 scale = Vector3::one, SceneObject* parent = nullptr) {
        SceneObject* object = parent ? parent->CreateChild(std::move(name)) : engine.CreateObject(std::move(name));
        return object->AddComponent<Transform>(position, rotation, scale);
    }
    Transform* MakeChild(Transform* parent, std::string name, Vector3 position = Vector3::zero,
                         Quaternion rotation = Quaternion::identity, Vector3 scale = Vector3::one) {
        return Make(std::move(name), position, rotation, scale, &parent->GetSceneObject());
    }

    Engine engine;
};

// Distance from point to the line of the ray.
inline float DistanceToRay(const Ray& ray, Vector3 point) {
    Vector3 direction = ray.Direction.Normalized();
    Vector3 offset = point - ray.Origin;
    return (offset - direction * Vector3::Dot(offset, direction)).Magnitude();
}

} // namespace engine::testing_support
