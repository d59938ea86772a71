#pragma once
// A quick reader for an animal record in exactly the form AnimalToJson writes
// it (its fields in their order, no spaces, names without escapes), straight
// into an AnimalData with no document built: a large save is read at start-up
// in a few milliseconds instead of tens.
//
// Any other text, odd or damaged, gives null and goes to the checked reader
// (AnimalFromJson), which reads it or says why not. What this one accepts, the
// checked reader reads to the very same record.
#include <memory>
#include <string_view>

#include "animals/records/AnimalData.h"

namespace wildmend {

std::shared_ptr<AnimalData> ReadWrittenAnimal(std::string_view text);

} // namespace wildmend
