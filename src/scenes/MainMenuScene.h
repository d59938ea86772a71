#pragma once

namespace engine {
class Scene;
}

namespace wildmend {

// The title screen "MainMenu": title picture, badge and name, the play button,
// the shop button and the options panel (sound, music, larger text, reduced
// motion, website, quit).
void BuildMainMenuScene(engine::Scene& scene);

} // namespace wildmend
