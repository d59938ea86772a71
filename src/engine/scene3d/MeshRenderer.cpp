/*
 * Keeps the shared list of enabled renderers: enabling appends one unless it is already there, and
 * disabling removes it.
 */
#include "engine/scene3d/MeshRenderer.h"

#include <algorithm>

namespace engine {

std::vector<MeshRenderer*>& MeshRenderer::Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

void MeshRenderer::OnEnable() {
    auto& renderers = Registry();
    if (std::find(renderers.begin(), renderers.end(), this) == renderers.end()) renderers.push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& renderers = Registry();
    // The remaining renderers keep their order, which All() promises.
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

} // namespace engine
