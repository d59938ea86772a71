/*
 * Builds the name by appending suffixes in a fixed order, so a blinking Raccoon in InRecovery (6)
 * gives "RaccoonHealedBlink".
 */
#include "animals/records/AnimalPicture.h"

namespace wildmend {

bool IsShownHealed(AnimalStatus status) {
    return static_cast<int>(status) >= static_cast<int>(AnimalStatus::InRecovery);
}

std::string AnimalPictureName(AnimalType type, AnimalStatus status, bool blink) {
    std::string name(ToString(type));
    if (IsShownHealed(status)) name += "Healed";
    if (blink) name += "Blink";
    return name;
}

} // namespace wildmend
