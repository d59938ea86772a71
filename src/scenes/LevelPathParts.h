#pragma once
// The map's level path popup "LevelPathPopup": a grid of the levels
// "LevelPathLevel<n>" with their stars, the play button "LevelPathPlay" and
// the close button "LevelPathClose".
namespace engine {
class SceneObject;
}

namespace wildmend {

class PopupLevelPath;

namespace LevelPathParts {

// Built under canvas, closed; a level played from it is the match-3 scene's
// level for no animal.
PopupLevelPath* Build(engine::SceneObject* canvas);

} // namespace LevelPathParts

} // namespace wildmend
