#pragma once
// Small pieces for building the 3D worlds of the map and the rescue centre.
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class MeshRenderer;
class SceneObject;
} // namespace engine

namespace wildmend::WorldKit {

// A renderer of the mesh on the object; a higher bias paints later.
engine::MeshRenderer* AddMesh(engine::SceneObject* object, std::shared_ptr<engine::Mesh> mesh, float bias);
// A child with a transform at position, turned by rotation.
engine::SceneObject* Child(engine::SceneObject* parent, std::string name, engine::Vector3 position,
                           engine::Quaternion rotation = engine::Quaternion::identity);

} // namespace wildmend::WorldKit
