/*
 * Maps animal types to names and back, parsing by comparing ToString's result for the listed
 * values.
 */
#include "animals/records/AnimalType.h"

namespace wildmend {

std::string_view ToString(AnimalType type) {
    switch (type) {
    case AnimalType::Raccoon:
        return "Raccoon";
    case AnimalType::Puppy:
        return "Puppy";
    case AnimalType::Null:
        return "Null";
    }
    return "";
}

// "Null" parses successfully to AnimalType::Null, so callers that need a real animal must refuse
// it themselves.
std::optional<AnimalType> ParseAnimalType(std::string_view name) {
    for (AnimalType value : ANIMAL_TYPE_VALUES)
        if (ToString(value) == name) return value;
    return std::nullopt;
}

} // namespace wildmend
