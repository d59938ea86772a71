#include "engine/anim/AnimPropertyWriter.h"

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"

namespace engine {

bool AnimPropertyWriter::WriteScale(SceneObject& object, Vector3 scale) {
    if (auto* transform = object.GetComponent<Transform>()) {
        transform->SetLocalScale(scale);
        return true;
    }
    return false;
}

bool AnimPropertyWriter::ReadPosition(const SceneObject& object, Vector3& position) {
    if (auto* transform = object.GetComponent<Transform>()) {
        position = transform->LocalPosition();
        return true;
    }
    return false;
}

bool AnimPropertyWriter::WritePosition(SceneObject& object, Vector3 position) {
    if (auto* transform = object.GetComponent<Transform>()) {
        transform->SetLocalPosition(position);
        return true;
    }
    return false;
}

bool AnimPropertyWriter::WriteAlpha(SceneObject&, float) { return false; }
bool AnimPropertyWriter::WriteTint(SceneObject&, Color) { return false; }
bool AnimPropertyWriter::WritePicture(SceneObject&, const Sprite*) { return false; }

} // namespace engine
