/*
 * Converts animal problems to their names and back; parsing compares against ToString, so the
 * names are written down only once.
 */
#include "animals/records/AnimalProblem.h"

namespace wildmend {

std::string_view ToString(AnimalProblem problem) {
    switch (problem) {
    case AnimalProblem::Lost:
        return "Lost";
    case AnimalProblem::Hunger:
        return "Hunger";
    case AnimalProblem::Illness:
        return "Illness";
    case AnimalProblem::Injured:
        return "Injured";
    case AnimalProblem::Depressed:
        return "Depressed";
    case AnimalProblem::Extinction:
        return "Extinction";
    }
    return "";
}

// The match is exact, case included: "Lost" is found, "lost" gives nullopt.
std::optional<AnimalProblem> ParseAnimalProblem(std::string_view name) {
    for (AnimalProblem value : ANIMAL_PROBLEM_VALUES)
        if (ToString(value) == name) return value;
    return std::nullopt;
}

} // namespace wildmend
