#pragma once
// The scripted animals of a game, in the order they are considered, loaded
// from content (assets/content/AnimalProgression.json):
//
//   {"Animals": [{"Id": 0, "Type": "Raccoon", "Problem": "Lost", "MapLocation": -1,
//                 "MaxTravelTime": 10, "UnlockCondition": {"Id": 0, "Status": "Idle"},
//                 "Reward1": {"Commodity": "Gold", "Quantity": 150}, ...}]}
//
// Enumerations are written by name. Id, Type and UnlockCondition are required;
// the rest default as in a new AnimalData; a missing reward is no reward.
// NOTE: an animal's Id is its position in the live list, so template k must
// have Id k and may only watch itself or an earlier animal. A template that
// breaks this, or is malformed, ends the list: the templates before it are
// kept, with an error line, and the game goes on with random animals after them.
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/records/AnimalData.h"

namespace wildmend {

struct AnimalProgression {
    static constexpr std::string_view CONTENT_NAME = "content/AnimalProgression";

    std::vector<std::shared_ptr<AnimalData>> Animals;

    // Missing or unparsable content: an error line and no templates.
    static AnimalProgression Load(std::string_view contentName = CONTENT_NAME);
    static AnimalProgression FromJson(const nlohmann::ordered_json& json);
};

} // namespace wildmend
