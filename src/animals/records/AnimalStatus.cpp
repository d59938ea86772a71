/*
 * Converts statuses to names and back, with the switch in ToString as the single table of
 * spellings. ParseAnimalStatus searches ANIMAL_STATUS_VALUES through it, so a new status needs
 * both a case and an array entry to be readable.
 */
#include "animals/records/AnimalStatus.h"

namespace wildmend {

std::string_view ToString(AnimalStatus status) {
    switch (status) {
    case AnimalStatus::Idle:
        return "Idle";
    case AnimalStatus::WaitingRescue:
        return "WaitingRescue";
    case AnimalStatus::InRescueVehicle:
        return "InRescueVehicle";
    case AnimalStatus::InReception:
        return "InReception";
    case AnimalStatus::InExamination:
        return "InExamination";
    case AnimalStatus::InSurgery:
        return "InSurgery";
    case AnimalStatus::InRecovery:
        return "InRecovery";
    case AnimalStatus::InShelter:
        return "InShelter";
    case AnimalStatus::ReturningToNature:
        return "ReturningToNature";
    case AnimalStatus::Completed:
        return "Completed";
    }
    // Reached for a number outside the enumeration, such as a cast 10.
    return "";
}

std::optional<AnimalStatus> ParseAnimalStatus(std::string_view name) {
    // The match is exact, so "idle" gives nothing.
    for (AnimalStatus value : ANIMAL_STATUS_VALUES)
        if (ToString(value) == name) return value;
    return std::nullopt;
}

} // namespace wildmend
