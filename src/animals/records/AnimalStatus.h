#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wildmend {

// The lifecycle of an animal, in order. Only AnimalManager::ChangeStatus writes it.
// NOTE: the in-centre statuses share their numbers with the rooms of AnimalLocation.
enum class AnimalStatus : int32_t {
    Idle = 0,
    WaitingRescue = 1,
    InRescueVehicle = 2,
    InReception = 3,
    InExamination = 4,
    InSurgery = 5,
    InRecovery = 6,
    InShelter = 7,
    ReturningToNature = 8,
    Completed = 9,
};

inline constexpr std::array<AnimalStatus, 10> ANIMAL_STATUS_VALUES = {
    AnimalStatus::Idle,        AnimalStatus::WaitingRescue, AnimalStatus::InRescueVehicle,
    AnimalStatus::InReception, AnimalStatus::InExamination, AnimalStatus::InSurgery,
    AnimalStatus::InRecovery,  AnimalStatus::InShelter,     AnimalStatus::ReturningToNature,
    AnimalStatus::Completed};

std::string_view ToString(AnimalStatus status);
std::optional<AnimalStatus> ParseAnimalStatus(std::string_view name);

} // namespace wildmend
