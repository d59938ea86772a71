/*
 * Scans in list order and skips null records; a running timer means the examination continues.
 */
#include "animals/AnimalToTreat.h"

namespace wildmend {

int32_t AnimalToTreat(const AnimalList& animals) {
    for (const auto& animal : animals)
        if (animal && animal->Status == AnimalStatus::InExamination && !animal->StatusTimerActive) return animal->Id;
    return -1;
}

} // namespace wildmend
