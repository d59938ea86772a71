#pragma once
// The low-poly models of the map: each stands on y = 0, centred on x and z,
// facing -z (its front towards the usual view) unless said otherwise.
#include <memory>

namespace engine {
class Mesh;
}

namespace wildmend::MapModels {

// White walls, a red roof and a red cross over the door; 4.6 wide.
std::shared_ptr<engine::Mesh> RescueCentre();
// The small green rescue truck, about 1.3 long; it faces +z, its direction of travel.
std::shared_ptr<engine::Mesh> RescueTruck();
std::shared_ptr<engine::Mesh> House(int variant);
// A cone-and-cylinder tree; odd variants are round-topped.
std::shared_ptr<engine::Mesh> Tree(int variant);
std::shared_ptr<engine::Mesh> Rock(int variant);
// One fence post with its two rails running along +x for length.
std::shared_ptr<engine::Mesh> FenceSection(float length);

} // namespace wildmend::MapModels
