/*
 * Keeps the run's list of brick presets and turns purchases, rewards and chance into brick levels.
 * The constructor fills the list from the content collection, and a preset's index in the list is
 * its level. _maxOpenLevel bounds both the random and the rewarded draw, which share one range
 * guarded by CanOfferReward. Nothing is placed on a board here: a purchase or a reward passes its
 * level and type on through a class-wide notification.
 */
#include "merge/MergeController.h"

#include <cmath>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "merge/records/GameState.h"
#include "merge/records/StoredFields.h"

namespace wildmend {

namespace {

// Returned by reference, so that Instance can fill the pointer and ResetInstance can empty it.
std::unique_ptr<MergeController>& Shared() {
    // NOTE: the notification the instance unsubscribes from when it goes must
    // outlive it at exit, so it is made first.
    static engine::UiEvent<>& reset = GameState::PresetsReset();
    (void)reset;
    static std::unique_ptr<MergeController> instance;
    return instance;
}

engine::Sprite BoxPicture(const nlohmann::ordered_json& collection, const char* key, const char* fallback) {
    auto boxes = collection.find("boxes");
    if (boxes != collection.end() && boxes->is_object()) {
        auto it = boxes->find(key);
        if (it != boxes->end() && it->is_string()) return engine::Sprite::Load(it->get<std::string>());
    }
    engine::Log::Error(std::string("ZRNIconsCollection: no \"") + key + "\" box picture");
    return engine::Sprite::Load(fallback);
}

} // namespace

MergeController& MergeController::Instance() {
    auto& instance = Shared();
    if (!instance) instance = std::make_unique<MergeController>();
    return *instance;
}

// The instance goes first, and its destructor unsubscribes it from PresetsReset. The three
// notifications are statics that outlive it, so their listeners must be cleared separately or
// those of the previous run would still be called.
void MergeController::ResetInstance() {
    Shared().reset();
    Purchased().RemoveAllListeners();
    RewardUsed().RemoveAllListeners();
    UnlockedNewLevel().RemoveAllListeners();
}

engine::UiEvent<int, BrickType>& MergeController::Purchased() {
    static engine::UiEvent<int, BrickType> n;
    return n;
}

engine::UiEvent<int, BrickType>& MergeController::RewardUsed() {
    static engine::UiEvent<int, BrickType> n;
    return n;
}

engine::UiEvent<bool, int>& MergeController::UnlockedNewLevel() {
    static engine::UiEvent<bool, int> n;
    return n;
}

// A level is a position in the result, not in the content: if entry 1 of three is skipped, entry 2
// becomes level 1. The index in the error lines counts skipped entries too, so it still points at
// the entry in the content.
std::vector<MergePreset> MergeController::ParseCollection(const nlohmann::ordered_json& collection) {
    std::vector<MergePreset> presets;
    std::string error;
    const auto* objects = engine::content::ReadArray(collection, "objects", error);
    if (!objects) {
        engine::Log::Error("ZRNIconsCollection: no list of presets (" + error + ")");
        return presets;
    }
    int index = 0;
    for (const auto& entry : *objects) {
        const std::string where = "ZRNIconsCollection: preset " + std::to_string(index++);
        MergePreset preset;
        std::string icon;
        // The value -1 stands for an entry that is no object, a missing key or an unreadable
        // number, so the one check below catches these along with negative prices. The key is
        // tested first because operator[] on a const JSON object requires it to exist.
        const int64_t price = entry.is_object() && entry.contains("RawPrice")
                                  ? stored::ToInt64(entry["RawPrice"]).value_or(-1)
                                  : -1;
        if (!engine::content::ReadText(entry, "Icon", icon, error)) {
            engine::Log::Error(where + ": " + error + "; skipped");
            continue;
        }
        if (price < 0) {
            engine::Log::Error(where + ": \"RawPrice\" is not a whole number of coins; skipped");
            continue;
        }
        preset.Icon = engine::Sprite::Load(icon);
        if (entry.contains("Title")) engine::content::ReadText(entry, "Title", preset.Title, error);
        preset.RawPrice = price;
        presets.push_back(std::move(preset));
    }
    return presets;
}

MergeController::MergeController() {
    auto collection = engine::Assets::LoadJson(COLLECTION);
    // Without a collection an empty object takes its place, so the lookups below log their errors
    // and use their fallbacks.
    nlohmann::ordered_json data = collection ? *collection : nlohmann::ordered_json::object();
    _presets = ParseCollection(data);
    if (_presets.empty()) engine::Log::Error("ZRNIconsCollection: no presets; bricks cannot be made");
    _defaultBox = BoxPicture(data, "default", "BoxDefault");
    _randomBox = BoxPicture(data, "random", "BoxRandom");
    _resetSubscription = GameState::PresetsReset().AddListener([this] { ResetPresets(); });
}

MergeController::~MergeController() { GameState::PresetsReset().RemoveListener(_resetSubscription); }

void MergeController::SetPresets(std::vector<MergePreset> presets) {
    _presets = std::move(presets);
    // Clamps the highest level again for the new list: with 8 open and only 5 presets left it
    // becomes 5.
    SetMaxOpenLevel(_maxOpenLevel);
}

// The pointer leads into _presets, so it must not be kept across SetPresets, which replaces the
// list.
MergePreset* MergeController::GetPresset(int level) {
    if (level < 0 || level >= PresetCount()) {
        engine::Log::Error("MergeController: no preset for level " + std::to_string(level) + " (there are " +
                           std::to_string(PresetCount()) + ")");
        return nullptr;
    }
    return &_presets[level];
}

void MergeController::SetMaxOpenLevel(int level) { _maxOpenLevel = std::clamp(level, 0, PresetCount()); }

// Only ever raises the level. The new value is stored before the notification, so listeners
// already read it from MaxOpenLevel.
void MergeController::UpdateMaxOpenLevel(int level) {
    if (_maxOpenLevel >= level) return;
    SetMaxOpenLevel(level);
    UnlockedNewLevel().Invoke(true, level);
}

// The type is written only when a random box is drawn, so the caller must set it beforehand. With
// _maxOpenLevel 5 the draw is Range(1, 4), which gives level 1, 2 or 3.
void MergeController::CheckForRandomPreset(float randomProbability, int& level, BrickType& type) {
    level = 0;
    if (engine::Random::Value() >= randomProbability) return;
    if (!CanOfferReward()) return;
    level = engine::Random::Range(1, _maxOpenLevel - 1);
    type = BrickType::Random;
}

void MergeController::OnPurchaseCompleted(const MergePreset& preset) {
    int index = -1;
    // Matches by address, not by content, so a copy of a preset is refused even if all its fields
    // are equal.
    for (int i = 0; i < PresetCount(); ++i)
        if (&_presets[i] == &preset) index = i;
    if (index < 0) {
        engine::Log::Error("MergeController: the purchased preset \"" + preset.Title + "\" is not in the list");
        return;
    }
    MergePreset& bought = _presets[index];
    // A price of 0 means no purchase since the last reset, and the first one sets it to RawPrice.
    // Later ones multiply it and round to a whole number: with RawPrice 5 and a factor of 1.5 it
    // goes 0, 5, 8 (from 7.5), 12. It changes before Purchased is raised, so listeners see the new
    // price.
    if (bought.price != 0)
        bought.price = static_cast<int64_t>(
            std::nearbyint(static_cast<double>(bought.priceGrothFactor) * static_cast<double>(bought.price)));
    else
        bought.price = bought.RawPrice;
    Purchased().Invoke(index, BrickType::Default);
}

bool MergeController::OnRewardUsed() {
    if (!CanOfferReward()) {
        engine::Log::Warning("MergeController: no rewarded brick until level " + std::to_string(3) +
                             " has been made");
        return false;
    }
    RewardUsed().Invoke(engine::Random::Range(1, _maxOpenLevel - 1), BrickType::Rewarded);
    return true;
}

void MergeController::ResetPresets() {
    for (auto& preset : _presets)
        preset.price = 0;
}

} // namespace wildmend
