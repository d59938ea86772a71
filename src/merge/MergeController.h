#pragma once
// The brick presets and what depends on them: the highest level made, random
// boxes, purchases, rewarded bricks and the reward timer. One per run of the
// application, made on first use; it outlives the merge screen.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "merge/MergePreset.h"
#include "merge/records/BrickType.h"
#include "engine/ui/UiEvent.h"

namespace wildmend {

class MergeController {
public:
    // The content file with the presets in level order and the two box pictures.
    static constexpr const char* COLLECTION = "content/ZRNIconsCollection";

    static MergeController& Instance();
    // A new run (a second game in the same process): the next Instance starts afresh.
    static void ResetInstance();

    // Class-wide notifications. Subscribers unsubscribe when they go.
    static engine::UiEvent<int, BrickType>& Purchased();
    static engine::UiEvent<int, BrickType>& RewardUsed();
    static engine::UiEvent<bool, int>& UnlockedNewLevel();

    // The presets of a collection text (for tests and the store); bad entries are skipped with an error line.
    static std::vector<MergePreset> ParseCollection(const nlohmann::ordered_json& collection);

    MergeController();
    ~MergeController();
    MergeController(const MergeController&) = delete;
    MergeController& operator=(const MergeController&) = delete;

    const std::vector<MergePreset>& GetPresets() const { return _presets; }
    std::vector<MergePreset>& GetPresets() { return _presets; }
    void SetPresets(std::vector<MergePreset> presets);
    int PresetCount() const { return static_cast<int>(_presets.size()); }
    // The preset of a level; null, with an error line, outside the list.
    MergePreset* GetPresset(int level);
    const engine::Sprite& DefaultBox() const { return _defaultBox; }
    const engine::Sprite& RandomBox() const { return _randomBox; }

    MergePreset* Current() { return GetPresset(_current); }
    void SetCurrent(int level) { _current = level; }

    bool FreeSpace() const { return _freeSpace; }
    void SetFreeSpace(bool free) { _freeSpace = free; }
    // Until when (UTC seconds) the rewarded brick is unavailable.
    double RewardTimer() const { return _rewardTimer; }
    void UpdateRewardTimer(double utcSeconds) { _rewardTimer = utcSeconds; }
    static constexpr double SMALLEST_DATE = -62135596800.0; // 0001-01-01 00:00:00

    int MaxOpenLevel() const { return _maxOpenLevel; }
    // Clamped to 0 .. the preset count.
    void SetMaxOpenLevel(int level);
    void UpdateMaxOpenLevel(int level);

    // level := 0; with the chance randomProbability a random box of a level
    // from 1 up to (not including) MaxOpenLevel - 1. NOTE: while that range is
    // empty (MaxOpenLevel 0 to 2) nothing is drawn and the brick stays a
    // level-0 default one.
    void CheckForRandomPreset(float randomProbability, int& level, BrickType& type);
    // Whether a rewarded brick can be drawn (the same range is not empty).
    bool CanOfferReward() const { return _maxOpenLevel - 1 > 1; }
    // After the store took the coins: the next price, then Purchased(level, Default).
    // A preset that is not one of this controller's is refused with an error line.
    void OnPurchaseCompleted(const MergePreset& preset);
    // Draws the rewarded level and raises RewardUsed; refused (false) while none can be drawn.
    bool OnRewardUsed();
    void ResetPresets();

private:
    std::vector<MergePreset> _presets;
    engine::Sprite _defaultBox, _randomBox;
    int _current = 0;
    int _maxOpenLevel = 0;
    bool _freeSpace = false;
    double _rewardTimer = SMALLEST_DATE;
    int _resetSubscription = 0;
};

} // namespace wildmend
