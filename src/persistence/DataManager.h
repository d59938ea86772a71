#pragma once
// The game's data, independent of any scene: the list of animals, the rescue
// vehicle's job and when the empty vehicle is back at the centre.
//
// Kept between launches in the preference store, each animal's record under a
// key of its own, so a change writes only what changed whatever the number of
// animals:
//
//   "Animal.<Id>"  <AnimalToJson>, one per animal (SaveAnimal)
//   "GameData"     {"Version": 2,
//                   "Vehicle": {"AssignedAnimal": 0, "LastAnimalStatus": "WaitingRescue",
//                               "Route": [[x, y, z], ...], "TravelDistance": 31.5, "ArrivalTime": "2027-...Z"},
//                   "RescueVehicleArrivalTime": "2027-...Z"} (Save)
//
// AssignedAnimal is the served animal's Id (-1: none); a time not yet known is null.
//
// Load reads them at start-up. A record that cannot be read is kept under
// "<key>.corrupt" with an error line and the rest loads: an animal's place is
// then held by a completed record of its Id (written, so the list keeps its
// order), a vehicle's job starts afresh. A "GameData" of version 1 (the whole
// list in one record, "Animals": [...]) is converted at the first load, in one
// transaction: a kill leaves it as it was, to be converted at the next start.
#include <cstdint>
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
    static constexpr std::string_view ANIMAL_KEY_PREFIX = "Animal.";
    static constexpr int VERSION = 2;
    // The single-record form, converted when found.
    static constexpr int LIST_VERSION = 1;

    struct GameData {
        std::shared_ptr<AnimalList> Animals = std::make_shared<AnimalList>();
        VehicleJob Vehicle;
        // AnimalManager's RescueVehicleArrivalTime as last set; unset in a new game.
        std::optional<DateTime> RescueVehicleArrivalTime;
    };

    // NOTE: the list is shared, not copied: LoadAnimals hands out the stored
    // list object and SaveAnimals stores the caller's, so changes through
    // either are seen by both. A null list is refused with a warning.
    // SaveAnimals also writes every record (one transaction).
    static void SaveAnimals(std::shared_ptr<AnimalList> animals);
    static std::shared_ptr<AnimalList> LoadAnimals();
    // Writes one animal's record: after its status, timer or any field changed,
    // and for a new animal.
    static void SaveAnimal(const AnimalData& animal);
    static void SaveAnimal(const std::shared_ptr<AnimalData>& animal) {
        if (animal) SaveAnimal(*animal);
    }

    static VehicleJob& Vehicle();
    static std::optional<DateTime>& RescueVehicleArrivalTime();

    // Writes the vehicle's job and the arrival time ("GameData").
    static void Save();
    // Writes "GameData" and every animal's record, in one transaction.
    static void SaveAll();
    // A fresh store, then the records read from the preference store.
    static void Load();
    // A fresh, empty store, as at a first launch: for a new game in the same
    // process (tests). Writes nothing.
    static void Reset();

    static std::string AnimalKey(int32_t id);
    // An animal's record from its stored text: the quick reader for the form
    // the game writes, the checked one for anything else. Null, with the
    // reason in error, for a text that is not a record.
    static std::shared_ptr<AnimalData> AnimalFromText(std::string_view text, std::string& error);
    // The "GameData" text of this version (no animals in it).
    static std::string ToJson(const GameData& data);
    // The single-record text of the earlier version, the animals in it.
    static std::string ToListJson(const GameData& data);
    // Nothing, with the reason in error, for a text that is not a record of
    // this version or the earlier one. The earlier one brings its own animals;
    // this one's vehicle serves an animal of `animals` (the records read from
    // their keys), which becomes the data's list.
    static std::optional<GameData> FromJson(std::string_view text, std::string& error,
                                            std::shared_ptr<AnimalList> animals = nullptr);

private:
    static GameData& Data();
};

} // namespace wildmend
