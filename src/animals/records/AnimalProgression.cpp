/*
 * Builds the list of scripted animals by checking content entries in turn and stopping at the
 * first bad one. Load fetches the JSON and hands it to FromJson, which passes an entry and its
 * expected position to ReadTemplate. A null pointer from there means refusal, with the reason left
 * in the error string for FromJson to log. The caller gets a shorter or empty list rather than a
 * failure value, so the log alone tells why.
 */
#include "animals/records/AnimalProgression.h"

#include <optional>
#include <string>

#include "animals/records/AnimalDataJson.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

using engine::content::ReadInt;
using engine::content::ReadName;

std::shared_ptr<AnimalData> ReadTemplate(const Json& entry, int32_t position, std::string& error) {
    if (!entry.is_object()) {
        error = "not an object";
        return nullptr;
    }
    auto animal = std::make_shared<AnimalData>();
    auto id = ReadInt(entry, "Id", error);
    if (!id) return nullptr;
    if (*id != position) {
        error = "its Id " + std::to_string(*id) + " is not its position " + std::to_string(position);
        return nullptr;
    }
    animal->Id = *id;
    auto type = ReadName<AnimalType>(entry, "Type", ParseAnimalType, error);
    if (!type) return nullptr;
    if (*type == AnimalType::Null) {
        error = "\"Type\" is Null";
        return nullptr;
    }
    animal->Type = *type;

    // An absent optional key leaves the AnimalData default in place, but a key that is present
    // must be valid: a misspelt name refuses the whole template instead of falling back to the
    // default.
    if (entry.contains("Problem")) {
        auto problem = ReadName<AnimalProblem>(entry, "Problem", ParseAnimalProblem, error);
        if (!problem) return nullptr;
        animal->Problem = *problem;
    }
    if (entry.contains("MapLocation")) {
        auto location = ReadInt(entry, "MapLocation", error);
        if (!location) return nullptr;
        if (*location < -1) {
            error = "\"MapLocation\" is below -1";
            return nullptr;
        }
        animal->MapLocation = *location;
    }
    if (entry.contains("MaxTravelTime")) {
        auto travel = engine::content::ReadNumber(entry, "MaxTravelTime", error, 0);
        if (!travel) {
            error = "\"MaxTravelTime\" is not a number of seconds";
            return nullptr;
        }
        animal->MaxTravelTime = static_cast<float>(*travel);
    }

    auto condition = entry.find("UnlockCondition");
    if (condition == entry.end() || !condition->is_object()) {
        error = "\"UnlockCondition\" is missing or not an object";
        return nullptr;
    }
    auto watched = ReadInt(*condition, "Id", error);
    if (!watched) return nullptr;
    // Template 3 may watch 0, 1, 2 or 3. FromJson has already accepted the lower positions, so a
    // condition that passes here names an animal that is in the list or is this one.
    if (*watched < 0 || *watched > *id) {
        error = "its unlock condition watches animal " + std::to_string(*watched) +
                ", which is not itself or an earlier one";
        return nullptr;
    }
    auto status = ReadName<AnimalStatus>(*condition, "Status", ParseAnimalStatus, error);
    if (!status) return nullptr;
    animal->UnlockCondition =
        std::make_shared<AnimalStatusCondition>(AnimalStatusCondition{*watched, *status});

    // ReadReward gives back a reward even on failure, so the error string is the failure signal.
    // It must be empty on arrival here and is tested after each call, before the next one can run.
    animal->Reward1 = ReadReward(entry, "Reward1", error);
    if (!error.empty()) return nullptr;
    animal->Reward2 = ReadReward(entry, "Reward2", error);
    if (!error.empty()) return nullptr;
    animal->Reward3 = ReadReward(entry, "Reward3", error);
    if (!error.empty()) return nullptr;
    return animal;
}

} // namespace

AnimalProgression AnimalProgression::FromJson(const Json& json) {
    AnimalProgression progression;
    // The iterator is dereferenced only after the object and end tests have passed; the order of
    // the tests below matters.
    auto list = json.is_object() ? json.find("Animals") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("AnimalProgression: no \"Animals\" list; no scripted animals, the game goes on "
                           "with random animals");
        return progression;
    }
    for (const Json& entry : *list) {
        std::string error;
        // The count of accepted templates equals the index of this entry, because the loop never
        // skips one. If the entry at index 2 is bad, templates 0 and 1 stay and the log says 2
        // were kept.
        auto position = static_cast<int32_t>(progression.Animals.size());
        auto animal = ReadTemplate(entry, position, error);
        if (!animal) {
            engine::Log::Error("AnimalProgression: template " + std::to_string(position) + " is malformed (" +
                               error + "); keeping the " + std::to_string(position) +
                               " before it, then the game goes on with random animals");
            // Going on to the next entry would not help: with template 2 left out, the entry with
            // Id 3 would be compared with position 2 and refused as well.
            break;
        }
        progression.Animals.push_back(std::move(animal));
    }
    return progression;
}

AnimalProgression AnimalProgression::Load(std::string_view contentName) {
    auto json = engine::Assets::LoadJson(contentName);
    if (!json) {
        engine::Log::Error("AnimalProgression: " + std::string(contentName) +
                           " could not be read; no scripted animals, the game goes on with random animals");
        return AnimalProgression{};
    }
    return FromJson(*json);
}

} // namespace wildmend
