/*
 * Converts animal locations to their names and back, with the switch in ToString as the one table
 * of names for both directions.
 */
#include "animals/records/AnimalLocation.h"

namespace wildmend {

std::string_view ToString(AnimalLocation location) {
    switch (location) {
    case AnimalLocation::Map:
        return "Map";
    case AnimalLocation::RescueVehicleMap:
        return "RescueVehicleMap";
    case AnimalLocation::RescueVehicleRC:
        return "RescueVehicleRC";
    case AnimalLocation::Reception:
        return "Reception";
    case AnimalLocation::Examination:
        return "Examination";
    case AnimalLocation::Surgery:
        return "Surgery";
    case AnimalLocation::Recovery:
        return "Recovery";
    case AnimalLocation::NumLocations:
        return "NumLocations";
    case AnimalLocation::Null:
        return "Null";
    }
    // Reached only by a number outside the enumeration, such as 8.
    return "";
}

// "Null" parses to AnimalLocation::Null, a found value, while an unknown name gives nullopt.
std::optional<AnimalLocation> ParseAnimalLocation(std::string_view name) {
    for (AnimalLocation value : ANIMAL_LOCATION_VALUES)
        if (ToString(value) == name) return value;
    return std::nullopt;
}

} // namespace wildmend
