#pragma once
// Types of later subsystems that foundation code only refers to.
#include <cstdint>

namespace wildmend {

// The live animal record; events carry the record itself (shared), never a copy.
struct AnimalData;
// A brick of the merge board; events refer to it with engine::Ref.
class BrickController;
// Rescue-centre places; the values (and Null = -1) are defined with the animal records.
enum class AnimalLocation : int32_t;

} // namespace wildmend
