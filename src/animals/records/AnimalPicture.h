#pragma once
#include <string>

#include "animals/records/AnimalStatus.h"
#include "animals/records/AnimalType.h"

namespace wildmend {

// The picture an animal is shown with: its type's name, with "Healed" once it
// is through surgery (no bandage, a happy face from recovery on), and "Blink"
// for the blinking one.
std::string AnimalPictureName(AnimalType type, AnimalStatus status, bool blink = false);

// Whether an animal in this status is shown healed.
bool IsShownHealed(AnimalStatus status);

} // namespace wildmend
