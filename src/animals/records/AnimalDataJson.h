#pragma once
// The JSON form of an animal record, shared by the save and the dump: every
// field under its own name, enumerations by name, times as ISO texts, a missing
// reward or condition as null.
//
//   {"Id": 0, "Type": "Raccoon", "MapLocation": 2, "TravelDistance": 14.5, ...,
//    "Status": "InExamination", "StatusChangeTime": "2027-01-01T00:00:10.0000000Z", ...,
//    "UnlockCondition": {"Id": 0, "Status": "Idle"}, "Reward1": {"Commodity": "Gold", "Quantity": 150}, ...}
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "animals/records/AnimalData.h"

namespace wildmend {

nlohmann::ordered_json AnimalToJson(const AnimalData& animal);
// Reads what AnimalToJson wrote; null with the reason in error for a field of the
// wrong type or range. Id, Type and Status are required, the rest keep a new
// record's values when missing. Never throws.
std::shared_ptr<AnimalData> AnimalFromJson(const nlohmann::ordered_json& json, std::string& error);
// The reward under key; null when it is missing or null, and also when it is malformed,
// which sets error.
std::shared_ptr<Reward> ReadReward(const nlohmann::ordered_json& object, const char* key, std::string& error);

} // namespace wildmend
