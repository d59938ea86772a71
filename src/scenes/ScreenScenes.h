#pragma once

namespace engine {
class Scene;
}

namespace wildmend {

// "Map": the countryside from content/Map, its road network, places, rescue
// centre and vehicle, with small ways back to the menu, the level, the rescue
// centre and the merge puzzle along the bottom.
void BuildMapScene(engine::Scene& scene);
// The screens still to be filled: a caption and the ways on.
// "GameScene" (the tile-matching level): the win popup's two ways back.
void BuildGameScene(engine::Scene& scene);
// "RescueCentre": back to the map and the treatment.
void BuildRescueCentreScene(engine::Scene& scene);
// "MergeGame": back to the rescue centre.
void BuildMergeGameScene(engine::Scene& scene);

} // namespace wildmend
