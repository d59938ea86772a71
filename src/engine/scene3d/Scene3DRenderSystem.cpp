#include "engine/scene3d/Scene3DRenderSystem.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

Scene3DRenderSystem::Scene3DRenderSystem() {
    if (RenderSystem* renderSystem = RenderSystem::Get()) {
        _renderSystem = renderSystem;
        _layerId = renderSystem->AddLayer(LAYER_ORDER, [this](Renderer& renderer) { Draw(renderer); });
    }
}

Scene3DRenderSystem::~Scene3DRenderSystem() { OnShutdown(); }

void Scene3DRenderSystem::OnShutdown() {
    // NOTE: systems are torn down together; the layer must go while its owner still exists.
    if (_renderSystem && _layerId >= 0) _renderSystem->RemoveLayer(_layerId);
    _renderSystem = nullptr;
    _layerId = -1;
}

Vector2 Scene3DRenderSystem::ScreenSize() const {
    // Asked live: the display may come after the first camera, and windows resize.
    if (_renderSystem)
        if (Renderer* renderer = _renderSystem->GetRenderer())
            return {static_cast<float>(renderer->Width()), static_cast<float>(renderer->Height())};
    return _screenSize;
}

const MeshDrawList& Scene3DRenderSystem::BuildDrawList(const Camera& camera, Vector2 pixelSize) {
    _drawList.Build(camera, MeshRenderer::All(), _lighting, pixelSize.x, pixelSize.y);
    return _drawList;
}

void Scene3DRenderSystem::Draw(Renderer& renderer) {
    _screenSize = {static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};
    Camera* camera = Camera::Main();
    if (!camera) return;
    // The frame is already cleared to the render system's colour; only a camera with a sky of
    // its own pays for a second fill.
    if (!_renderSystem || !Color::Approximately(camera->BackgroundColor, _renderSystem->BackgroundColor, 1e-3f))
        renderer.Clear(camera->BackgroundColor);
    BuildDrawList(*camera, {camera->PixelWidth(), camera->PixelHeight()});
    const auto& corners = _drawList.Corners();
    if (corners.empty()) return;
    renderer.DrawGeometry(corners.data(), static_cast<int>(corners.size()), nullptr, 0, nullptr);
}

} // namespace engine
