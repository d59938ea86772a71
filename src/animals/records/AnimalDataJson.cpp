/*
 * Turns an animal record into JSON and back. Writing puts out every field, with null for a missing
 * reward or condition and for a float that JSON cannot hold. Reading first demands an identity and
 * a status, then lays the optional fields over a new record's defaults and gives up at the first
 * bad one. The small readers share one convention: an absent or null field is fine, and a wrong
 * one fails with its reason in error, which AnimalFromJson passes on to its caller.
 */
#include "animals/records/AnimalDataJson.h"

#include <cmath>

#include "engine/assets/ContentFields.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;
using engine::content::ReadName;

// JSON has no infinity or NaN; such floats are written as null.
Json Number(float value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json RewardToJson(const std::shared_ptr<Reward>& reward) {
    if (!reward) return nullptr;
    return Json{{"Commodity", ToString(reward->Commodity)}, {"Quantity", reward->Quantity}};
}

// An explicit null counts as absent. A TravelDistance of infinity is therefore written as null by
// Number and comes back as the default 0, not as an error.
bool Present(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

// Each reads an optional field into out; false (with error) only for a wrong one.
bool ReadFloat(const Json& object, const char* key, float& out, std::string& error) {
    if (!Present(object, key)) return true;
    auto value = engine::content::ReadNumber(object, key, error);
    if (value) out = static_cast<float>(*value);
    return value.has_value();
}

bool ReadBool(const Json& object, const char* key, bool& out, std::string& error) {
    if (!Present(object, key)) return true;
    auto value = engine::content::ReadBool(object, key, error);
    if (value) out = *value;
    return value.has_value();
}

bool ReadTime(const Json& object, const char* key, DateTime& out, std::string& error) {
    if (!Present(object, key)) return true;
    auto text = engine::content::ReadText(object, key, error);
    // A field that is not text and a text that is not a time both end as nullopt here, so one
    // message covers both and replaces any from ReadText.
    auto time = text ? DateTime::FromIsoString(*text) : std::nullopt;
    if (!time) {
        error = std::string("\"") + key + "\" is not a time";
        return false;
    }
    out = *time;
    return true;
}

} // namespace

Json AnimalToJson(const AnimalData& animal) {
    Json json;
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the keys in the output.
    json["Id"] = animal.Id;
    json["Type"] = ToString(animal.Type);
    json["MapLocation"] = animal.MapLocation;
    json["TravelDistance"] = Number(animal.TravelDistance);
    json["MaxTravelTime"] = Number(animal.MaxTravelTime);
    json["Problem"] = ToString(animal.Problem);
    json["PuzzleMatchLevel"] = animal.PuzzleMatchLevel;
    json["Status"] = ToString(animal.Status);
    json["StatusChangeTime"] = animal.StatusChangeTime.ToIsoString();
    json["TimeToStatusChange"] = Number(animal.TimeToStatusChange);
    json["StatusTimerActive"] = animal.StatusTimerActive;
    json["MapMeepleShown"] = animal.MapMeepleShown;
    json["UnlockCondition"] =
        animal.UnlockCondition
            ? Json{{"Id", animal.UnlockCondition->Id}, {"Status", ToString(animal.UnlockCondition->Status)}}
            : Json(nullptr);
    json["Reward1"] = RewardToJson(animal.Reward1);
    json["Reward2"] = RewardToJson(animal.Reward2);
    json["Reward3"] = RewardToJson(animal.Reward3);
    return json;
}

std::shared_ptr<Reward> ReadReward(const Json& object, const char* key, std::string& error) {
    if (!Present(object, key)) return nullptr;
    // The const operator[] needs a key that exists, which the Present test above has made sure of.
    const Json& field = object[key];
    if (!field.is_object()) {
        error = std::string("\"") + key + "\" is not an object";
        return nullptr;
    }
    auto commodity = ReadName<CommodityType>(field, "Commodity", ParseCommodityType, error);
    if (!commodity) return nullptr;
    auto quantity = engine::content::ReadInt(field, "Quantity", error);
    if (!quantity) return nullptr;
    return std::make_shared<Reward>(Reward{*commodity, *quantity});
}

std::shared_ptr<AnimalData> AnimalFromJson(const Json& json, std::string& error) {
    // The reward readers below tell a malformed reward from a missing one by error.
    error.clear();
    if (!json.is_object()) {
        error = "not an object";
        return nullptr;
    }
    auto animal = std::make_shared<AnimalData>();
    // Each read runs only if the one before it succeeded, so error keeps the first failure and
    // testing status alone covers all three. With a bad Type, for example, Status is not read at
    // all.
    auto id = engine::content::ReadInt(json, "Id", error, 0);
    auto type = id ? ReadName<AnimalType>(json, "Type", ParseAnimalType, error) : std::nullopt;
    auto status = type ? ReadName<AnimalStatus>(json, "Status", ParseAnimalStatus, error) : std::nullopt;
    if (!status) return nullptr;
    // Null is an enumeration value that can be parsed by name, so it needs its own refusal after
    // the read has succeeded.
    if (*type == AnimalType::Null) {
        error = "\"Type\" is Null";
        return nullptr;
    }
    animal->Id = *id;
    animal->Type = *type;
    animal->Status = *status;
    if (Present(json, "MapLocation")) {
        auto location = engine::content::ReadInt(json, "MapLocation", error, -1);
        if (!location) return nullptr;
        animal->MapLocation = *location;
    }
    if (Present(json, "Problem")) {
        auto problem = ReadName<AnimalProblem>(json, "Problem", ParseAnimalProblem, error);
        if (!problem) return nullptr;
        animal->Problem = *problem;
    }
    if (Present(json, "PuzzleMatchLevel")) {
        auto level = engine::content::ReadInt(json, "PuzzleMatchLevel", error);
        if (!level) return nullptr;
        animal->PuzzleMatchLevel = *level;
    }
    // The || chain stops at the first reader that fails, so a later one cannot overwrite its
    // message.
    if (!ReadFloat(json, "TravelDistance", animal->TravelDistance, error) ||
        !ReadFloat(json, "MaxTravelTime", animal->MaxTravelTime, error) ||
        !ReadFloat(json, "TimeToStatusChange", animal->TimeToStatusChange, error) ||
        !ReadTime(json, "StatusChangeTime", animal->StatusChangeTime, error) ||
        !ReadBool(json, "StatusTimerActive", animal->StatusTimerActive, error) ||
        !ReadBool(json, "MapMeepleShown", animal->MapMeepleShown, error))
        return nullptr;
    if (Present(json, "UnlockCondition")) {
        const Json& condition = json["UnlockCondition"];
        auto watched = engine::content::ReadInt(condition, "Id", error, 0);
        auto watchedStatus =
            watched ? ReadName<AnimalStatus>(condition, "Status", ParseAnimalStatus, error) : std::nullopt;
        if (!watchedStatus) {
            // Id and Status are also keys of the animal itself, so the prefix tells which object
            // the message is about.
            error = "\"UnlockCondition\": " + error;
            return nullptr;
        }
        // A loaded record gets a condition object of its own, not the one shared with a template.
        animal->UnlockCondition = std::make_shared<AnimalStatusCondition>(AnimalStatusCondition{*watched, *watchedStatus});
    }
    // A null result can mean either no reward or a malformed one, so error is tested after each
    // call. A Reward2 of 5, for example, sets error to "Reward2" is not an object, and the whole
    // record is refused although Reward1 was read.
    animal->Reward1 = ReadReward(json, "Reward1", error);
    if (!error.empty()) return nullptr;
    animal->Reward2 = ReadReward(json, "Reward2", error);
    if (!error.empty()) return nullptr;
    animal->Reward3 = ReadReward(json, "Reward3", error);
    if (!error.empty()) return nullptr;
    return animal;
}

} // namespace wildmend
