/*
 * Builds one JSON object from the manager and resource singletons, testing that each exists before
 * asking for it. The live list and the stored one go through the same loop and AnimalToJson, so
 * both come out in the same form. All four top-level keys are written in every case, the last
 * three as null when their source has nothing to give.
 */
#include "animals/DumpAnimalsAndResources.h"

#include "animals/AnimalManager.h"
#include "animals/records/AnimalDataJson.h"
#include "persistence/DataManager.h"
#include "persistence/ResourceManager.h"

namespace wildmend {

using Json = nlohmann::ordered_json;

Json DumpAnimalsAndResources() {
    Json dump;
    AnimalManager* manager = AnimalManager::Exists() ? AnimalManager::Instance() : nullptr;
    // The animals reference below may point into this list, so it has to stay in scope until the
    // loop is done.
    auto list = DataManager::LoadAnimals();
    const AnimalList& animals = manager ? manager->Animals() : *list;
    Json array = Json::array();
    for (const auto& animal : animals)
        if (animal) array.push_back(AnimalToJson(*animal));
    dump["animals"] = std::move(array);
    // 0 is a valid animal id, so having no manager is shown as null instead.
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
