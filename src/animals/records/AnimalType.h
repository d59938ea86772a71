#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

// The name of a value is also the name of the animal's picture and figure assets.
enum class AnimalType : int32_t {
    Raccoon = 0,
    Puppy = 1,
    // No animal.
    Null = -1,
};

// The values in their listed order; the random animal draw relies on Null being last.
inline constexpr std::array<AnimalType, 3> ANIMAL_TYPE_VALUES = {AnimalType::Raccoon, AnimalType::Puppy,
                                                                 AnimalType::Null};

std::string_view ToString(AnimalType type);
std::optional<AnimalType> ParseAnimalType(std::string_view name);

} // namespace wildmend
