/*
 * Owns the player's resources, building them in Start or at the first earlier call, and announces
 * gold changes. Both gold methods compare the value before and after, so the event carries the
 * requested amount and the real change side by side.
 */
#include "persistence/ResourceManager.h"

#include <limits>

#include "foundation/Events.h"
#include "foundation/GameEvents.h"

namespace wildmend {

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

void ResourceManager::Start() {
    Resources();
}

PlayerResources& ResourceManager::Resources() {
    if (!_playerResources) _playerResources = std::make_unique<PlayerResources>();
    return *_playerResources;
}

void ResourceManager::AddPlayerGold(int32_t amount) {
    const int64_t before = Resources().Gold();
    Resources().AddGold(amount);
    Events::Instance().Raise(std::make_shared<PlayerGoldUpdated>(amount, Resources().Gold() - before));
}

void ResourceManager::DeductPlayerGold(int32_t amount) {
    // With 30 gold, deducting 50 reports -50 as the amount and -30 as the real change.
    const int64_t before = Resources().Gold();
    Resources().DeductGold(amount);
    // The negation of the lowest int has no 32-bit value; it is reported as the highest.
    int32_t added =
        amount == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -amount;
    Events::Instance().Raise(std::make_shared<PlayerGoldUpdated>(added, Resources().Gold() - before));
}

} // namespace wildmend
