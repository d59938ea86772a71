#pragma once
// The run's game data, independent of any scene: the list of animals. It lives
// in memory only, from launch until the process ends.
#include <memory>
#include <vector>

#include "animals/records/AnimalData.h"

namespace wildmend {

using AnimalList = std::vector<std::shared_ptr<AnimalData>>;

class DataManager {
public:
    DataManager() = delete;

    struct GameData {
        std::shared_ptr<AnimalList> Animals = std::make_shared<AnimalList>();
    };

    // NOTE: the list is shared, not copied: LoadAnimals hands out the stored
    // list object and SaveAnimals stores the caller's, so changes through
    // either are seen by both. A null list is refused with a warning.
    static void SaveAnimals(std::shared_ptr<AnimalList> animals);
    static std::shared_ptr<AnimalList> LoadAnimals();

    // A fresh, empty store, as at launch: for a new game in the same process
    // (tests, a restart of the game object).
    static void Reset();

private:
    static GameData& Data();
};

} // namespace wildmend
