#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene3d/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// Draws a mesh with the object's Transform (an object without one draws at the origin).
// Meshes are shared: many renderers may draw one.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<engine::Mesh> mesh, Color tint = Color::white)
        : Mesh(std::move(mesh)), Tint(tint) {}

    std::shared_ptr<engine::Mesh> Mesh;
    // Multiplies the mesh colours.
    Color Tint = Color::white;
    // World units this renderer's triangles are sorted nearer than they are. Flat pieces
    // laid on the ground (roads, ponds) take about a ground cell so they paint over it.
    float SortBias = 0.0f;

    // Active and enabled renderers, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All() { return Registry(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<MeshRenderer*>& Registry();
};

} // namespace engine
