#include "persistence/DataManager.h"

#include "engine/core/Log.h"

namespace wildmend {

DataManager::GameData& DataManager::Data() {
    static GameData gameData;
    return gameData;
}

void DataManager::SaveAnimals(std::shared_ptr<AnimalList> animals) {
    if (!animals) {
        engine::Log::Warning("DataManager: refused to store a null animal list");
        return;
    }
    Data().Animals = std::move(animals);
}

std::shared_ptr<AnimalList> DataManager::LoadAnimals() {
    return Data().Animals;
}

void DataManager::Reset() {
    Data() = GameData{};
}

} // namespace wildmend
