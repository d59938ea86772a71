#pragma once

namespace engine {
class Engine;
}

namespace wildmend {

// Adds the game's sections to automation dumps ("game", "animals",
// "resources", "map", "popups") and lets scripts tap 3D objects by name.
void RegisterAutomationHooks(engine::Engine& engine);

} // namespace wildmend
