/*
 * Adds mesh renderers and positioned child objects to a scene tree, and returns each new piece as
 * a plain pointer so the caller can go on adjusting it.
 */
#include "scenes/WorldKit.h"

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Transform.h"

namespace wildmend::WorldKit {

engine::MeshRenderer* AddMesh(engine::SceneObject* object, std::shared_ptr<engine::Mesh> mesh, float bias) {
    // The mesh handle is moved on, so this step takes no extra reference.
    auto* renderer = object->AddComponent<engine::MeshRenderer>(std::move(mesh));
    renderer->SortBias = bias;
    return renderer;
}

engine::SceneObject* Child(engine::SceneObject* parent, std::string name, engine::Vector3 position,
                           engine::Quaternion rotation) {
    engine::SceneObject* object = parent->CreateChild(std::move(name));
    object->AddComponent<engine::Transform>(position, rotation);
    return object;
}

} // namespace wildmend::WorldKit
