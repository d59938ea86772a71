/*
 * Holds the game's data in one static object and turns it into a JSON record and back. Callers
 * change the data through the shared list and the references handed out here, then call Save,
 * which writes the whole record again. Load goes the other way: it parses and checks the record
 * into a separate object and swaps that in when everything in it was accepted. The vehicle's job
 * refers to its animal by Id in the record and by pointer in memory, so the animals are read
 * before the vehicle.
 */
#include "persistence/DataManager.h"

#include <cmath>

#include "animals/records/AnimalDataJson.h"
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
    // A value that is no string and a string that is no time both end up unset here, and so share
    // one error.
    out = it->is_string() ? DateTime::FromIsoString(it->get<std::string>()) : std::nullopt;
    if (!out) error = std::string("\"") + key + "\" is not a time";
    return out.has_value();
}

Json VehicleToJson(const VehicleJob& job) {
    Json route = Json::array();
    for (const auto& p : job.Route) route.push_back(Json::array({p.x, p.y, p.z}));
    Json json;
    json["AssignedAnimal"] = job.AssignedAnimal ? job.AssignedAnimal->Id : -1;
    json["LastAnimalStatus"] = ToString(job.LastAnimalStatus);
    json["Route"] = std::move(route);
    // JSON has no NaN or infinity, and nlohmann would write null for them, so such a distance is
    // stored as 0.
    json["TravelDistance"] = std::isfinite(job.TravelDistance) ? Json(job.TravelDistance) : Json(0);
    json["ArrivalTime"] = TimeToJson(job.ArrivalTime);
    return json;
}

// Appends to job.Route and may leave job half filled on failure, so it expects a fresh job that
// the caller throws away when this returns false.
bool ReadVehicle(const Json& json, const AnimalList& animals, VehicleJob& job, std::string& error) {
    if (!json.is_object()) {
        error = "the vehicle is not an object";
        return false;
    }
    // Each read runs if the one before it succeeded, so error still holds the first failure when
    // the combined test below adds its prefix.
    auto assigned = engine::content::ReadInt(json, "AssignedAnimal", error, -1);
    auto status = assigned ? engine::content::ReadName<AnimalStatus>(json, "LastAnimalStatus", ParseAnimalStatus, error)
                           : std::nullopt;
    auto distance = status ? engine::content::ReadNumber(json, "TravelDistance", error, 0) : std::nullopt;
    const Json* route = distance ? engine::content::ReadArray(json, "Route", error) : nullptr;
    if (!route || !ReadTime(json, "ArrivalTime", job.ArrivalTime, error)) {
        error = "the vehicle: " + error;
        return false;
    }
    // Checked before the list is indexed below: with 3 animals, 2 is the highest Id accepted. A
    // negative Id passes, as it stands for no animal.
    if (*assigned >= static_cast<int32_t>(animals.size())) {
        error = "the vehicle serves animal " + std::to_string(*assigned) + ", which is not in the list";
        return false;
    }
    for (const Json& point : *route) {
        bool valid = point.is_array() && point.size() == 3;
        // The type is tested before get, which throws on a value that is not a number; valid in
        // the loop condition ends the walk at the first bad coordinate.
        for (size_t i = 0; valid && i < 3; ++i) valid = point[i].is_number() && std::isfinite(point[i].get<double>());
        if (!valid) {
            error = "the vehicle's route has a point that is not three numbers";
            return false;
        }
        job.Route.push_back({point[0].get<float>(), point[1].get<float>(), point[2].get<float>()});
    }
    // The job points at the list's own object, not a copy, so a change to the animal shows in both
    // places.
    job.AssignedAnimal = *assigned >= 0 ? animals[static_cast<size_t>(*assigned)] : nullptr;
    job.LastAnimalStatus = *status;
    job.TravelDistance = static_cast<float>(*distance);
    return true;
}

} // namespace

DataManager::GameData& DataManager::Data() {
    // Built on first use, so calls made while other statics are being set up still find it ready.
    static GameData gameData;
    return gameData;
}

void DataManager::SaveAnimals(std::shared_ptr<AnimalList> animals) {
    if (!animals) {
        engine::Log::Warning("DataManager: refused to store a null animal list");
        return;
    }
    Data().Animals = std::move(animals);
    Save();
}

std::shared_ptr<AnimalList> DataManager::LoadAnimals() { return Data().Animals; }

// A change made through this reference stays in memory until Save is called.
VehicleJob& DataManager::Vehicle() { return Data().Vehicle; }

std::optional<DateTime>& DataManager::RescueVehicleArrivalTime() { return Data().RescueVehicleArrivalTime; }

void DataManager::Save() { engine::Prefs::Current()->SetString(KEY, ToJson(Data())); }

// Puts a new list in place; a list handed out earlier by LoadAnimals stays alive with its holder
// but is no longer the one that Save writes.
void DataManager::Reset() { Data() = GameData{}; }

void DataManager::Load() {
    // Done first, so that both early returns below leave a fresh game rather than data from
    // before.
    Reset();
    engine::Prefs* prefs = engine::Prefs::Current();
    if (!prefs->HasKey(KEY)) return;
    std::string text = prefs->GetString(KEY);
    std::string error;
    auto data = FromJson(text, error);
    if (!data) {
        StoredText::KeepAside("DataManager", KEY, text, error);
        // NOTE: the bad text goes, so the next launch does not find it again and
        // overwrite what was kept aside with a fresh game's first record.
        prefs->DeleteKey(KEY);
        return;
    }
    // Reached once the whole record has been accepted, so a bad record never leaves half its data
    // behind.
    Data() = std::move(*data);
    engine::Log::Info("DataManager: " + std::to_string(Data().Animals->size()) + " animals and the vehicle's job read from \"" +
                      std::string(KEY) + "\"");
}

std::string DataManager::ToJson(const GameData& data) {
    Json animals = Json::array();
    for (const auto& animal : *data.Animals)
        if (animal) animals.push_back(AnimalToJson(*animal));
    Json json;
    json["Version"] = VERSION;
    json["Animals"] = std::move(animals);
    json["Vehicle"] = VehicleToJson(data.Vehicle);
    json["RescueVehicleArrivalTime"] = TimeToJson(data.RescueVehicleArrivalTime);
    // Bytes that are not valid UTF-8 are replaced, because the default handler would throw and the
    // save would be lost.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<DataManager::GameData> DataManager::FromJson(std::string_view text, std::string& error) {
    auto json = stored::ParseObject(text, error);
    if (!json) return std::nullopt;
    auto version = engine::content::ReadInt(*json, "Version", error);
    if (!version) return std::nullopt;
    // Compared before the other fields are read, so a record with another layout is turned away by
    // its version and not by some field that happens to differ.
    if (*version != VERSION) {
        error = "version " + std::to_string(*version) + ", this game reads version " + std::to_string(VERSION);
        return std::nullopt;
    }
    const Json* list = engine::content::ReadArray(*json, "Animals", error);
    if (!list) return std::nullopt;
    GameData data;
    for (const Json& entry : *list) {
        // The list's size before the push is the index this entry will get: 0 for the first, 2 for
        // the third.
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
    auto vehicle = json->find("Vehicle");
    // Needs the finished animal list to resolve AssignedAnimal. A missing or null vehicle is
    // accepted and leaves the default job.
    if (vehicle != json->end() && !vehicle->is_null() && !ReadVehicle(*vehicle, *data.Animals, data.Vehicle, error))
        return std::nullopt;
    if (!ReadTime(*json, "RescueVehicleArrivalTime", data.RescueVehicleArrivalTime, error)) return std::nullopt;
    return data;
}

} // namespace wildmend
