#pragma once
// The tile-matching level's manager. For now it only holds the level's animal.
#include <memory>

#include "engine/core/Component.h"
#include "foundation/Forward.h"

namespace wildmend {

class Match3Manager : public engine::Component {
public:
    // The animal the next (or running) level is played for: the animal being
    // rescued, or a fresh record with Id -1 from the map panel's level button;
    // null after a return to the map. NOTE: class-wide, because it is set while
    // the level's scene is not loaded yet.
    static inline std::shared_ptr<AnimalData> CurrentAnimal;
};

} // namespace wildmend
