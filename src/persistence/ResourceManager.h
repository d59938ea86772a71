#pragma once
// The only place that changes the player's resources. Gold changes are
// announced with PlayerGoldUpdated after the new value has been stored.
#include <cstdint>
#include <memory>

#include "foundation/PersistentSceneSingleton.h"
#include "persistence/PlayerResources.h"

namespace wildmend {

class ResourceManager : public PersistentSceneSingleton<ResourceManager> {
public:
    ResourceManager();
    ~ResourceManager() override;

    int32_t PlayerFood() { return Resources().Food(); }
    int32_t PlayerGold() { return Resources().Gold(); }
    int32_t PlayerWater() { return Resources().Water(); }
    int32_t PlayerMergeLevel() { return Resources().MergeLevel(); }
    bool HasPlayerVisitedRescueCentre() { return Resources().HasPlayerVisitedRescueCentre(); }

    void AddPlayerFood(int32_t amount) { Resources().AddFood(amount); }
    void AddPlayerWater(int32_t amount) { Resources().AddWater(amount); }
    // Raises PlayerGoldUpdated with AddedAmount = amount.
    void AddPlayerGold(int32_t amount);
    void DeductPlayerFood(int32_t amount) { Resources().DeductFood(amount); }
    void DeductPlayerWater(int32_t amount) { Resources().DeductWater(amount); }
    // Raises PlayerGoldUpdated with AddedAmount = -amount, also when the clamp took less.
    void DeductPlayerGold(int32_t amount);
    void IncreaseMergeLevel() { Resources().IncMergeLevel(); }
    void SetHasPlayerVisitedRescueCentre(bool hasVisited) {
        Resources().SetHasPlayerVisitedRescueCentre(hasVisited);
    }

    // False until the resources exist (the manager's first frame).
    bool HasResources() const { return static_cast<bool>(_playerResources); }

protected:
    void Start() override;

private:
    // NOTE: made on the first frame; a caller that comes earlier gets them
    // made at once (gold read from the store then) instead of a null access.
    PlayerResources& Resources();

    std::unique_ptr<PlayerResources> _playerResources;
};

} // namespace wildmend
