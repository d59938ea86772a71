#include "engine/scene3d/ScreenPointOfObject.h"

#include "engine/core/Engine.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"

namespace engine {

std::optional<Vector2> ScreenPointOfObject(std::string_view name) {
    Engine* engine = Engine::Current();
    Camera* camera = Camera::Main();
    if (!engine || !camera) return std::nullopt;
    // Scene order, depth first: the same order the rest of the engine searches in.
    for (Transform* transform : engine->FindObjectsOfType<Transform>()) {
        if (transform->GetSceneObject().Name != name || !transform->IsActiveAndEnabled()) continue;
        Vector3 screen = camera->WorldToScreenPoint(transform->Position());
        // One out of view is passed over, as UI elements off the screen are.
        if (!(screen.z > camera->NearClipPlane)) continue;
        if (screen.x < 0.0f || screen.y < 0.0f || screen.x >= camera->PixelWidth() || screen.y >= camera->PixelHeight())
            continue;
        return Vector2{screen.x, screen.y};
    }
    return std::nullopt;
}

} // namespace engine
