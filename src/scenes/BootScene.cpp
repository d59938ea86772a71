#include "scenes/BootScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace wildmend {

void BuildBootScene(engine::Scene& scene) { scene.CreateObject("Managers"); }

} // namespace wildmend
