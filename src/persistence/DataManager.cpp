/*
 * Holds the game's animals, vehicle job and arrival time in one process-wide GameData and carries
 * them to and from the preference store. Callers change the shared objects in place, then write
 * them with SaveAnimal, Save or SaveAll. Load empties the store and reads the animals before the
 * vehicle, because the job is stored with an animal's Id and has to be tied back to the object in
 * the list. Text that cannot be read is put aside and its key is replaced or removed, so one bad
 * record does not stop the start-up.
 */
#include "persistence/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "animals/records/AnimalDataJson.h"
#include "animals/records/AnimalRecordText.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "merge/records/StoredFields.h"
#include "persistence/StoredText.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

Json TimeToJson(const std::optional<DateTime>& time) { return time ? Json(time->ToIsoString()) : Json(nullptr); }

// An optional time field: unset when missing or null.
bool ReadTime(const Json& object, const char* key, std::optional<DateTime>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // A value that is not a string and a string that does not parse both end as unset, so one test
    // below reports either.
    out = it->is_string() ? DateTime::FromIsoString(it->get<std::string>()) : std::nullopt;
    if (!out) error = std::string("\"") + key + "\" is not a time";
    return out.has_value();
}

Json VehicleToJson(const VehicleJob& job) {
    Json route = Json::array();
    for (const auto& p : job.Route) route.push_back(Json::array({p.x, p.y, p.z}));
    Json json;
    // Only the Id is written; ReadVehicle turns it back into the list's own object, so the job and
    // the list share one animal after a load.
    json["AssignedAnimal"] = job.AssignedAnimal ? job.AssignedAnimal->Id : -1;
    json["LastAnimalStatus"] = ToString(job.LastAnimalStatus);
    json["Route"] = std::move(route);
    // JSON has no infinity or NaN, and the library would write null for them, so 0 goes in their
    // place.
    json["TravelDistance"] = std::isfinite(job.TravelDistance) ? Json(job.TravelDistance) : Json(0);
    json["ArrivalTime"] = TimeToJson(job.ArrivalTime);
    return json;
}

bool ReadVehicle(const Json& json, const AnimalList& animals, VehicleJob& job, std::string& error) {
    if (!json.is_object()) {
        error = "the vehicle is not an object";
        return false;
    }
    auto assigned = engine::content::ReadInt(json, "AssignedAnimal", error, -1);
    // Each read runs only when the one before it succeeded. The error is therefore the first one
    // met, and a route that is not null proves that assigned, status and distance all hold values,
    // which the dereferences further down rely on.
    auto status = assigned ? engine::content::ReadName<AnimalStatus>(json, "LastAnimalStatus", ParseAnimalStatus, error)
                           : std::nullopt;
    auto distance = status ? engine::content::ReadNumber(json, "TravelDistance", error, 0) : std::nullopt;
    const Json* route = distance ? engine::content::ReadArray(json, "Route", error) : nullptr;
    if (!route || !ReadTime(json, "ArrivalTime", job.ArrivalTime, error)) {
        error = "the vehicle: " + error;
        return false;
    }
    // An Id is a position in the list, so with 3 animals 0 to 2 pass and 3 is refused. This must
    // come before the indexing at the end; -1 passes and means no animal.
    if (*assigned >= static_cast<int32_t>(animals.size())) {
        error = "the vehicle serves animal " + std::to_string(*assigned) + ", which is not in the list";
        return false;
    }
    // Points go into the job as they are read, so a failure leaves it partly filled. FromJson then
    // returns nothing and drops the whole GameData, so no caller of it sees the half-read route.
    for (const Json& point : *route) {
        bool valid = point.is_array() && point.size() == 3;
        for (size_t i = 0; valid && i < 3; ++i) valid = point[i].is_number() && std::isfinite(point[i].get<double>());
        if (!valid) {
            error = "the vehicle's route has a point that is not three numbers";
            return false;
        }
        job.Route.push_back({point[0].get<float>(), point[1].get<float>(), point[2].get<float>()});
    }
    job.AssignedAnimal = *assigned >= 0 ? animals[static_cast<size_t>(*assigned)] : nullptr;
    job.LastAnimalStatus = *status;
    job.TravelDistance = static_cast<float>(*distance);
    return true;
}

// The Id in an animal record's key ("Animal.12"): digits only, no leading zero.
std::optional<int32_t> IdOfKey(std::string_view key) {
    if (!key.starts_with(DataManager::ANIMAL_KEY_PREFIX)) return std::nullopt;
    std::string_view digits = key.substr(DataManager::ANIMAL_KEY_PREFIX.size());
    // AnimalKey writes 7 as "Animal.7", so a record under "Animal.07" could not be reached again
    // by its Id.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    int32_t id = 0;
    // from_chars stops at the first character that is not a digit and still succeeds, so "12x"
    // would give 12; comparing end with the end of the text refuses it. A number too large for 32
    // bits comes back as an error in ec.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size() || id < 0) return std::nullopt;
    return id;
}

// What holds the place of a record that could not be read: done with, so
// nothing shows it, plays it or pays for it again.
std::shared_ptr<AnimalData> PlaceHolder(int32_t id) {
    auto animal = std::make_shared<AnimalData>();
    animal->Id = id;
    animal->Status = AnimalStatus::Completed;
    return animal;
}

void WriteAnimal(engine::Prefs& prefs, const AnimalData& animal) {
    // By default dump throws on text that is not valid UTF-8; with replace, the bad bytes become
    // replacement characters and the record is still written.
    prefs.SetString(DataManager::AnimalKey(animal.Id),
                    AnimalToJson(animal).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A record read from its key, or why it cannot be.
struct StoredRecord {
    int32_t Id = 0;
    std::shared_ptr<AnimalData> Animal;
    std::string Error;
};

// The animals' own records, in Id order. One that does not parse, whose Id is
// not its key's, or past the end of the list, is kept aside; a place left
// empty by one is held by a completed record, written so the list keeps its
// order at the next start too.
std::shared_ptr<AnimalList> ReadAnimals(engine::Prefs& prefs) {
    std::vector<StoredRecord> records;
    prefs.ForEachText(DataManager::ANIMAL_KEY_PREFIX, [&](std::string_view key, std::string_view value) {
        auto id = IdOfKey(key);
        if (!id) return;
        StoredRecord& record = records.emplace_back();
        record.Id = *id;
        record.Animal = DataManager::AnimalFromText(value, record.Error);
        // A record can have both an animal and an error, so the sorting out below tests the two
        // together.
        if (record.Animal && record.Animal->Id != record.Id)
            record.Error = "the record has the Id " + std::to_string(record.Animal->Id);
    });
    auto animals = std::make_shared<AnimalList>();
    if (records.empty()) return animals;
    // Key order is text order ("Animal.10" before "Animal.2"): Id order is wanted.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    // The list gets one place for each record found, bad ones included. With the Ids 0, 1 and 3
    // the count is 3: record 3 is put aside as past the end, place 2 stays empty, and it is filled
    // with a completed record so the list still has three places.
    const auto count = static_cast<int32_t>(records.size());
    animals->resize(records.size());
    // These point into records, which must not grow or be reordered from here on.
    std::vector<const StoredRecord*> bad;
    for (auto& record : records) {
        if (record.Animal && record.Error.empty() && record.Id >= count)
            record.Error = "its Id is past the end of the list of " + std::to_string(count) + " animals";
        if (!record.Animal || !record.Error.empty()) {
            bad.push_back(&record);
            continue;
        }
        (*animals)[static_cast<size_t>(record.Id)] = std::move(record.Animal);
    }
    // The usual start ends here, with nothing written.
    if (bad.empty() && std::all_of(animals->begin(), animals->end(), [](const auto& a) { return a != nullptr; }))
        return animals;
    engine::Prefs::Batch batch(&prefs);
    // Bad keys are deleted before the empty places are filled. A placeholder is often written
    // under the very key that was bad, and deleting afterwards would remove it again.
    for (const StoredRecord* record : bad) {
        const std::string key = DataManager::AnimalKey(record->Id);
        StoredText::KeepAside("DataManager", key, prefs.GetString(key), record->Error);
        prefs.DeleteKey(key);
    }
    for (size_t i = 0; i < animals->size(); ++i) {
        if ((*animals)[i]) continue;
        (*animals)[i] = PlaceHolder(static_cast<int32_t>(i));
        WriteAnimal(prefs, *(*animals)[i]);
    }
    return animals;
}

} // namespace

DataManager::GameData& DataManager::Data() {
    // Built at the first call, so code that runs during static initialization can use it too.
    static GameData gameData;
    return gameData;
}

std::string DataManager::AnimalKey(int32_t id) { return std::string(ANIMAL_KEY_PREFIX) + std::to_string(id); }

std::shared_ptr<AnimalData> DataManager::AnimalFromText(std::string_view text, std::string& error) {
    error.clear();
    if (auto animal = ReadWrittenAnimal(text)) return animal;
    auto json = stored::ParseObject(text, error);
    return json ? AnimalFromJson(*json, error) : nullptr;
}

void DataManager::SaveAnimals(std::shared_ptr<AnimalList> animals) {
    if (!animals) {
        engine::Log::Warning("DataManager: refused to store a null animal list");
        return;
    }
    // Stored first, because SaveAll writes from Data() and not from an argument.
    Data().Animals = std::move(animals);
    SaveAll();
}

std::shared_ptr<AnimalList> DataManager::LoadAnimals() { return Data().Animals; }

// The list is not touched, so a new animal has to be added to it as well. Its Id must be the next
// position: a record whose Id leaves a gap can be put aside at the next Load as past the end.
void DataManager::SaveAnimal(const AnimalData& animal) { WriteAnimal(*engine::Prefs::Current(), animal); }

// The reference stays valid for the whole run, but Load and Reset assign new contents to what it
// refers to. Changes made through it are kept between launches only after Save or SaveAll.
VehicleJob& DataManager::Vehicle() { return Data().Vehicle; }

std::optional<DateTime>& DataManager::RescueVehicleArrivalTime() { return Data().RescueVehicleArrivalTime; }

void DataManager::Save() { engine::Prefs::Current()->SetString(KEY, ToJson(Data())); }

void DataManager::SaveAll() {
    engine::Prefs* prefs = engine::Prefs::Current();
    // Load opens a batch of its own around this call during the conversion, so batches have to be
    // able to nest.
    engine::Prefs::Batch batch(prefs);
    for (const auto& animal : *Data().Animals)
        if (animal) WriteAnimal(*prefs, *animal);
    Save();
}

// The new GameData brings a new list object. Whoever still holds a list from LoadAnimals keeps the
// old one and must ask again.
void DataManager::Reset() { Data() = GameData{}; }

void DataManager::Load() {
    Reset();
    engine::Prefs* prefs = engine::Prefs::Current();
    const bool hasHeader = prefs->HasKey(KEY);
    const std::string text = hasHeader ? prefs->GetString(KEY) : std::string();
    std::string error;
    if (hasHeader) {
        // The single-record form: converted here, once.
        auto json = stored::ParseObject(text, error);
        // A text that does not parse leaves version empty, which does not equal LIST_VERSION. It
        // therefore falls through to the code below, where the animals' own records are still read
        // and FromJson reports the reason.
        auto version = json ? engine::content::ReadInt(*json, "Version", error) : std::nullopt;
        if (version == LIST_VERSION) {
            auto data = FromJson(text, error);
            if (data) {
                Data() = std::move(*data);
                {
                    // NOTE: the old record is replaced in the transaction that
                    // writes the new ones, so a kill leaves one form whole.
                    engine::Prefs::Batch batch(prefs);
                    SaveAll();
                }
                engine::Log::Info("DataManager: converted the " + std::to_string(Data().Animals->size()) +
                                  " animals of \"" + std::string(KEY) + "\" to a record each");
                return;
            }
            StoredText::KeepAside("DataManager", KEY, text, error);
            // NOTE: the bad text goes, so the next launch does not find it again and
            // overwrite what was kept aside with a fresh game's first record.
            prefs->DeleteKey(KEY);
            return;
        }
    }
    auto animals = ReadAnimals(*prefs);
    // Set before the header is looked at, so the animals stay when "GameData" is missing or
    // unreadable and only the vehicle's job and the arrival time start afresh.
    Data().Animals = animals;
    if (hasHeader) {
        auto data = FromJson(text, error, animals);
        if (data) {
            Data() = std::move(*data);
        } else {
            StoredText::KeepAside("DataManager", KEY, text, error);
            prefs->DeleteKey(KEY);
        }
    }
    engine::Log::Info("DataManager: " + std::to_string(Data().Animals->size()) + " animals and the vehicle's job read");
}

std::string DataManager::ToJson(const GameData& data) {
    Json json;
    json["Version"] = VERSION;
    json["Vehicle"] = VehicleToJson(data.Vehicle);
    json["RescueVehicleArrivalTime"] = TimeToJson(data.RescueVehicleArrivalTime);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DataManager::ToListJson(const GameData& data) {
    Json animals = Json::array();
    for (const auto& animal : *data.Animals)
        if (animal) animals.push_back(AnimalToJson(*animal));
    Json json;
    json["Version"] = LIST_VERSION;
    json["Animals"] = std::move(animals);
    json["Vehicle"] = VehicleToJson(data.Vehicle);
    json["RescueVehicleArrivalTime"] = TimeToJson(data.RescueVehicleArrivalTime);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<DataManager::GameData> DataManager::FromJson(std::string_view text, std::string& error,
                                                           std::shared_ptr<AnimalList> animals) {
    auto json = stored::ParseObject(text, error);
    if (!json) return std::nullopt;
    auto version = engine::content::ReadInt(*json, "Version", error);
    if (!version) return std::nullopt;
    // Any other version is refused, as its fields could mean something else.
    if (*version != VERSION && *version != LIST_VERSION) {
        error = "version " + std::to_string(*version) + ", this game reads versions " + std::to_string(LIST_VERSION) +
                " and " + std::to_string(VERSION);
        return std::nullopt;
    }
    GameData data;
    if (*version == VERSION) {
        // Without a list passed in, data keeps its empty one, and a vehicle serving animal 0 is
        // then refused because 0 is not below the size of 0; only -1 passes.
        if (animals) data.Animals = std::move(animals);
    } else {
        const Json* list = engine::content::ReadArray(*json, "Animals", error);
        if (!list) return std::nullopt;
        for (const Json& entry : *list) {
            // Taken before the push, so it is the place this entry will get, starting at 0.
            auto position = static_cast<int32_t>(data.Animals->size());
            auto animal = AnimalFromJson(entry, error);
            if (!animal) {
                error = "animal " + std::to_string(position) + ": " + error;
                return std::nullopt;
            }
            // NOTE: an animal's Id is its position in the list; lookups rely on it.
            if (animal->Id != position) {
                error = "animal " + std::to_string(position) + " has the Id " + std::to_string(animal->Id);
                return std::nullopt;
            }
            data.Animals->push_back(std::move(animal));
        }
    }
    // Read after the animals, since ReadVehicle checks and resolves the served Id against
    // data.Animals. A missing or null vehicle leaves the default job, while a malformed one
    // refuses the whole text, the arrival time with it.
    auto vehicle = json->find("Vehicle");
    if (vehicle != json->end() && !vehicle->is_null() && !ReadVehicle(*vehicle, *data.Animals, data.Vehicle, error))
        return std::nullopt;
    if (!ReadTime(*json, "RescueVehicleArrivalTime", data.RescueVehicleArrivalTime, error)) return std::nullopt;
    return data;
}

} // namespace wildmend
