#pragma once
// The low-poly models of the rescue centre: the animal figures and the rooms'
// furniture. Each stands on y = 0, centred on x and z, its front towards +z
// (the camera). A figure comes in two meshes: the body, and the face drawn
// over it with a higher sort bias: hurt (a sad brow and a bandage) or healed
// (a raised brow, a smile, no bandage).
#include <memory>
#include <string_view>

namespace engine {
class Mesh;
}

namespace wildmend::RescueCentreModels {

// About 1 high: grey with the dark eye mask and a ringed tail.
std::shared_ptr<engine::Mesh> Raccoon();
std::shared_ptr<engine::Mesh> RaccoonFace(bool healed);
// About 1 high: light brown with floppy ears.
std::shared_ptr<engine::Mesh> Puppy();
std::shared_ptr<engine::Mesh> PuppyFace(bool healed);
// "Desk", "Table", "Lamp" or "Bed"; null for any other name.
std::shared_ptr<engine::Mesh> Prop(std::string_view kind);

} // namespace wildmend::RescueCentreModels
