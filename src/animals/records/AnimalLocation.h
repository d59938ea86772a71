#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

// Places an animal card can be dropped on in the rescue centre. The four rooms
// share their numbers with the matching in-centre statuses (3 to 6).
// NOTE: foundation/Forward.h declares this enumeration with the same underlying type.
enum class AnimalLocation : int32_t {
    Map = 0,
    RescueVehicleMap = 1,
    RescueVehicleRC = 2,
    Reception = 3,
    Examination = 4,
    Surgery = 5,
    Recovery = 6,
    // The count of the real places before it.
    NumLocations = 7,
    // No place.
    Null = -1,
};

inline constexpr std::array<AnimalLocation, 9> ANIMAL_LOCATION_VALUES = {
    AnimalLocation::Map,       AnimalLocation::RescueVehicleMap, AnimalLocation::RescueVehicleRC,
    AnimalLocation::Reception, AnimalLocation::Examination,      AnimalLocation::Surgery,
    AnimalLocation::Recovery,  AnimalLocation::NumLocations,     AnimalLocation::Null};

std::string_view ToString(AnimalLocation location);
std::optional<AnimalLocation> ParseAnimalLocation(std::string_view name);

} // namespace wildmend
