#pragma once

namespace engine {
class Scene;
}

namespace wildmend {

// The boot scene: the managers, the fade panel and the GUI root.
void BuildBootScene(engine::Scene& scene);

} // namespace wildmend
