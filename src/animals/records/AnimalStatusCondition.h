#pragma once
#include <cstdint>

#include "animals/records/AnimalStatus.h"

namespace wildmend {

// When a scripted animal joins the game: the animal with Id must be in Status
// exactly at the moment of the check. Naming the template's own Id means "at once".
struct AnimalStatusCondition {
    int32_t Id = 0;
    AnimalStatus Status = AnimalStatus::Idle;
};

} // namespace wildmend
