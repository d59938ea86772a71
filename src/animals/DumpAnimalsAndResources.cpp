#include "animals/DumpAnimalsAndResources.h"

#include <cmath>

#include "animals/AnimalManager.h"
#include "persistence/DataManager.h"
#include "persistence/ResourceManager.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

Json DumpReward(const std::shared_ptr<Reward>& reward) {
    if (!reward) return nullptr;
    return Json{{"Commodity", ToString(reward->Commodity)}, {"Quantity", reward->Quantity}};
}

// JSON has no infinity or NaN; such floats are written as null.
Json Number(float value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

} // namespace

Json DumpAnimal(const AnimalData& animal) {
    Json json;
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
    json["Reward1"] = DumpReward(animal.Reward1);
    json["Reward2"] = DumpReward(animal.Reward2);
    json["Reward3"] = DumpReward(animal.Reward3);
    return json;
}

Json DumpAnimalsAndResources() {
    Json dump;
    AnimalManager* manager = AnimalManager::Exists() ? AnimalManager::Instance() : nullptr;
    auto list = DataManager::LoadAnimals();
    const AnimalList& animals = manager ? manager->Animals() : *list;
    Json array = Json::array();
    for (const auto& animal : animals)
        if (animal) array.push_back(DumpAnimal(*animal));
    dump["animals"] = std::move(array);
    dump["currentAnimalInMergeGame"] = manager ? Json(manager->CurrentAnimalInMergeGame()) : Json(nullptr);
    dump["rescueVehicleArrivalTime"] =
        manager ? Json(manager->RescueVehicleArrivalTime.ToIsoString()) : Json(nullptr);
    ResourceManager* resources = ResourceManager::Exists() ? ResourceManager::Instance() : nullptr;
    if (resources && resources->HasResources()) {
        dump["resources"] = Json{{"Gold", resources->PlayerGold()},
                                 {"Water", resources->PlayerWater()},
                                 {"Food", resources->PlayerFood()},
                                 {"MergeLevel", resources->PlayerMergeLevel()},
                                 {"HasPlayerVisitedRescueCentre", resources->HasPlayerVisitedRescueCentre()}};
    } else {
        dump["resources"] = nullptr;
    }
    return dump;
}

} // namespace wildmend
