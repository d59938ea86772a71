#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Lighting.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;

// Turns mesh renderers seen by a camera into screen triangles: back faces culled, clipped
// at the near plane (and at a guard band around the screen, so no corner lands far
// off-screen), lit flat per face and sorted far to near. The output is three corners per
// triangle, ready for one geometry draw.
class MeshDrawList {
public:
    // The 2D renderer's vertex, so the list is drawn without a copy.
    using Corner = Vertex2D;

    void Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers, const Lighting& lighting,
               float pixelWidth, float pixelHeight);

    const std::vector<Corner>& Corners() const { return _sorted; }
    int TriangleCount() const { return static_cast<int>(_sorted.size() / 3); }

private:
    struct ViewCorner {
        Vector3 Position;
        float R, G, B, A;
    };
    void Emit(const ViewCorner* corners, int count, float depth);
    void EmitClipped(const ViewCorner& a, const ViewCorner& b, const ViewCorner& c, float depth);
    Corner Project(const ViewCorner& corner) const;
    void Sort();

    std::vector<Vector3> _view;
    std::vector<Vector2> _screen;
    std::vector<char> _inside;
    std::vector<Corner> _corners;
    std::vector<float> _depths;
    std::vector<std::uint64_t> _keys;
    std::vector<std::uint64_t> _scratch;
    std::vector<Corner> _sorted;
    float _near = 0.3f;
    float _tanX = 1.0f, _tanY = 1.0f;
    float _scaleX = 0.5f, _scaleY = 0.5f;
    float _width = 1.0f, _height = 1.0f;
};

} // namespace engine
