#pragma once

namespace engine {
class Scene;
}

namespace wildmend {

// The screens still to be filled: a caption and the ways on.
// "Map": back to the menu, the level, the rescue centre and the merge puzzle.
void BuildMapScene(engine::Scene& scene);
// "GameScene" (the tile-matching level): the win popup's two ways back.
void BuildGameScene(engine::Scene& scene);
// "RescueCentre": back to the map and the treatment.
void BuildRescueCentreScene(engine::Scene& scene);
// "MergeGame": back to the rescue centre.
void BuildMergeGameScene(engine::Scene& scene);

} // namespace wildmend
