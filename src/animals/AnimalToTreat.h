#pragma once
// Which animal a treatment is for: the first whose examination is over, so
// that it waits for the treatment room.
#include <cstdint>

#include "persistence/DataManager.h"

namespace wildmend {

// Its id; -1 when no animal waits for a treatment.
int32_t AnimalToTreat(const AnimalList& animals);

} // namespace wildmend
