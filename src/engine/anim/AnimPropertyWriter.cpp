/*
 * Finds the component that carries an animated property and writes to it, telling the caller
 * through the result whether there was one. Reading and writing a position pick the component in
 * the same order, so a position that is read, shifted and written back stays in the same units.
 * Nothing is cached: each call looks its component up again.
 */
#include "engine/anim/AnimPropertyWriter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool AnimPropertyWriter::WriteScale(SceneObject& object, Vector3 scale) {
    if (auto* rect = object.GetComponent<UiRect>()) {
        rect->LocalScale = scale;
        return true;
    }
    if (auto* transform = object.GetComponent<Transform>()) {
        transform->SetLocalScale(scale);
        return true;
    }
    return false;
}

// When this returns false, position still holds what the caller put there.
bool AnimPropertyWriter::ReadPosition(const SceneObject& object, Vector3& position) {
    if (auto* rect = object.GetComponent<UiRect>()) {
        position = Vector3(rect->AnchoredPosition, 0);
        return true;
    }
    if (auto* transform = object.GetComponent<Transform>()) {
        position = transform->LocalPosition();
        return true;
    }
    return false;
}

bool AnimPropertyWriter::WritePosition(SceneObject& object, Vector3 position) {
    if (auto* rect = object.GetComponent<UiRect>()) {
        // An anchored position has no depth, so (3, 4, 5) is stored as (3, 4).
        rect->AnchoredPosition = position.ToVector2();
        return true;
    }
    if (auto* transform = object.GetComponent<Transform>()) {
        transform->SetLocalPosition(position);
        return true;
    }
    return false;
}

bool AnimPropertyWriter::WriteAlpha(SceneObject& object, float alpha) {
    auto* group = object.GetComponent<UiGroup>();
    if (group) group->Alpha = alpha;
    return group != nullptr;
}

bool AnimPropertyWriter::WriteTint(SceneObject& object, Color color) {
    // Asks for the base type, so an Image and a Text are both tinted here.
    auto* graphic = object.GetComponent<Graphic>();
    if (graphic) graphic->Color = color;
    return graphic != nullptr;
}

bool AnimPropertyWriter::WritePicture(SceneObject& object, const Sprite& picture) {
    auto* image = object.GetComponent<Image>();
    if (image) image->SetSprite(picture);
    return image != nullptr;
}

} // namespace engine
