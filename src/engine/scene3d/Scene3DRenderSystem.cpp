#include "engine/scene3d/Scene3DRenderSystem.h"

#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

Scene3DRenderSystem::Scene3DRenderSystem() {}

Scene3DRenderSystem::~Scene3DRenderSystem() {}

const MeshDrawList& Scene3DRenderSystem::BuildDrawList(const Camera& camera, Vector2 pixelSize) {
    _drawList.Build(camera, MeshRenderer::All(), _lighting, pixelSize.x, pixelSize.y);
    return _drawList;
}

void Scene3DRenderSystem::Draw(Renderer&) {}

} // namespace engine
