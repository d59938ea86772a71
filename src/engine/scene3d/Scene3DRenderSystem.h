#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/scene3d/Lighting.h"
#include "engine/scene3d/MeshDrawList.h"

namespace engine {

class Camera;
class Renderer;
class RenderSystem;

// Draws the 3D scene seen by the main camera as the bottom layer of every frame (layer
// order 0, under the UI): the camera's background, then every active mesh renderer,
// flat-shaded and painter-sorted, in one geometry draw. Installs itself when the first
// camera is enabled.
class Scene3DRenderSystem : public EngineSystem {
public:
    static constexpr int LAYER_ORDER = 0;

    Scene3DRenderSystem();
    ~Scene3DRenderSystem() override;

    engine::Lighting& Lighting() { return _lighting; }
    const engine::Lighting& Lighting() const { return _lighting; }

    // The pixel size of the render system's renderer, else of the one last drawn with, else
    // zero.
    Vector2 ScreenSize() const;
    void SetScreenSize(Vector2 size) { _screenSize = size; }

    // Draws the layer into renderer; the render system calls it once a frame.
    void Draw(Renderer& renderer);
    // Builds the frame's triangles for camera without drawing them (tests, benchmarks).
    const MeshDrawList& BuildDrawList(const Camera& camera, Vector2 pixelSize);
    // Triangles in the last frame drawn.
    int LastTriangleCount() const { return _drawList.TriangleCount(); }

    void OnShutdown() override;

private:
    engine::Lighting _lighting;
    MeshDrawList _drawList;
    Vector2 _screenSize;
    RenderSystem* _renderSystem = nullptr;
    int _layerId = -1;
};

} // namespace engine
