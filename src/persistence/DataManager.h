#pragma once
// The game's data, independent of any scene: the list of animals, the rescue
// vehicle's job and when the empty vehicle is back at the centre.
//
// It is kept between launches as one versioned JSON record under "GameData"
// in the preference store, written whole after every change (SaveAnimals,
// Save), so a kill at any moment leaves the last change. Load reads it at
// start-up; a record that does not parse, breaks the list's rules or has an
// unknown version gives an error line, is kept under "GameData.corrupt", and
// the game starts fresh.
//
//   {"Version": 1, "Animals": [<AnimalToJson>...],
//    "Vehicle": {"AssignedAnimal": 0, "LastAnimalStatus": "WaitingRescue",
//                "Route": [[x, y, z], ...], "TravelDistance": 31.5, "ArrivalTime": "2027-...Z"},
//    "RescueVehicleArrivalTime": "2027-...Z"}
//
// AssignedAnimal is the served animal's Id (-1: none); a time not yet known is null.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animals/records/AnimalData.h"
#include "persistence/VehicleJob.h"

namespace wildmend {

using AnimalList = std::vector<std::shared_ptr<AnimalData>>;

class DataManager {
public:
    DataManager() = delete;

    static constexpr std::string_view KEY = "GameData";
    static constexpr int VERSION = 1;

    struct GameData {
        std::shared_ptr<AnimalList> Animals = std::make_shared<AnimalList>();
        VehicleJob Vehicle;
        // AnimalManager's RescueVehicleArrivalTime as last set; unset in a new game.
        std::optional<DateTime> RescueVehicleArrivalTime;
    };

    // NOTE: the list is shared, not copied: LoadAnimals hands out the stored
    // list object and SaveAnimals stores the caller's, so changes through
    // either are seen by both. A null list is refused with a warning.
    // SaveAnimals also writes the record.
    static void SaveAnimals(std::shared_ptr<AnimalList> animals);
    static std::shared_ptr<AnimalList> LoadAnimals();

    static VehicleJob& Vehicle();
    static std::optional<DateTime>& RescueVehicleArrivalTime();

    // Writes the whole record to the preference store.
    static void Save();
    // A fresh store, then the record read from the preference store when there is one.
    static void Load();
    // A fresh, empty store, as at a first launch: for a new game in the same
    // process (tests). Writes nothing.
    static void Reset();

    static std::string ToJson(const GameData& data);
    // Nothing, with the reason in error, for a text that is not a record of this version.
    static std::optional<GameData> FromJson(std::string_view text, std::string& error);

private:
    static GameData& Data();
};

} // namespace wildmend
