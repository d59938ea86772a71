#pragma once
// A plain screen with a picture, a caption and a column of buttons: the look of
// the screens whose content is still to come.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
} // namespace engine

namespace wildmend {

class CaptionScreen {
public:
    CaptionScreen(engine::Scene& scene, std::string canvasName, std::string caption, std::string_view picture,
                  engine::Color background);

    // Adds a full-width button under the caption (the first is the lowest).
    engine::Button* AddButton(std::string name, std::string label, std::string_view icon, bool primary);
    engine::SceneObject* Canvas() const { return _canvas; }

private:
    engine::SceneObject* _canvas = nullptr;
    int _buttons = 0;
};

} // namespace wildmend
