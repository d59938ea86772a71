#pragma once
// The low-poly models of the map: each stands on y = 0, centred on x and z,
// facing -z (its front towards the usual view) unless said otherwise.
#include <memory>

namespace engine {
class Mesh;
}

namespace wildmend::MapModels {

// Painted on faces: each model's decals (doors, windows, crosses) are a mesh of
// their own, drawn with a higher sort bias than the model so they stay on top.

// White walls, a red roof and a red cross over the door; 4.6 wide.
std::shared_ptr<engine::Mesh> RescueCentre();
std::shared_ptr<engine::Mesh> RescueCentreDecals();
// The small green rescue truck, about 1.3 long; it faces +z, its direction of travel.
std::shared_ptr<engine::Mesh> RescueTruck();
std::shared_ptr<engine::Mesh> RescueTruckDecals();
std::shared_ptr<engine::Mesh> House(int variant);
std::shared_ptr<engine::Mesh> HouseDecals();
// A cone-and-cylinder tree; odd variants are round-topped.
std::shared_ptr<engine::Mesh> Tree(int variant);
std::shared_ptr<engine::Mesh> Rock(int variant);
// One fence post with its two rails running along +x for length.
std::shared_ptr<engine::Mesh> FenceSection(float length);

} // namespace wildmend::MapModels
