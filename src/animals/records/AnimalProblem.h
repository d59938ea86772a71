#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

// What is wrong with an animal; stored and shown, no rule depends on it.
enum class AnimalProblem : int32_t {
    Lost = 0,
    Hunger = 1,
    Illness = 2,
    Injured = 3,
    Depressed = 4,
    Extinction = 5,
};

// The values in their listed order; the random animal draw never picks the last.
inline constexpr std::array<AnimalProblem, 6> ANIMAL_PROBLEM_VALUES = {
    AnimalProblem::Lost,    AnimalProblem::Hunger,    AnimalProblem::Illness,
    AnimalProblem::Injured, AnimalProblem::Depressed, AnimalProblem::Extinction};

std::string_view ToString(AnimalProblem problem);
std::optional<AnimalProblem> ParseAnimalProblem(std::string_view name);

} // namespace wildmend
