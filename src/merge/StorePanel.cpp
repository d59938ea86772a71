/*
 * Runs the merge store: builds one StoreItem per level, keeps the offers in step with the game,
 * and times the free brick. Awake creates the offers and subscribes to the MergeController events
 * and the reward button. UpdateButtons then recomputes each offer and the reward state from
 * MergeController, and is called on enabling, on opening, after a purchase and in every frame
 * while the panel is open. _isRewardWaiting, set only through ShowTimer, decides whether the
 * countdown or the reward button is visible.
 */
#include "merge/StorePanel.h"

#include <string>

#include "audio/GuiSound.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "merge/MergeController.h"
#include "merge/StoreItem.h"
#include "persistence/ClockManager.h"

namespace wildmend {

void StorePanel::Awake() {
    engine::Ref<StorePanel> self(this);
    _unlockSubscription = MergeController::UnlockedNewLevel().AddListener([self](bool value, int level) {
        if (self) self->OnNewLevelUnlocked(value, level);
    });
    _rewardSubscription = MergeController::RewardUsed().AddListener([self](int, BrickType) {
        if (self) self->OnRewardUsed();
    });
    if (rewardButton)
        _rewardClick = rewardButton->OnClick.AddListener([self] {
            if (self) self->OnRewardClick();
        });
    auto& presets = MergeController::Instance();
    // Offers start at level 1, so the offer for level n sits at _previews[n - 1]; UpdateButtons
    // and OnNewLevelUnlocked rely on that. With a PresetCount() of 5, levels 1 to 4 are made. A
    // failure ends the loop instead of skipping a level, which would shift every later offer by
    // one.
    for (int level = 1; level < presets.PresetCount(); ++level) {
        if (!storeItemPreviewTemplate || !previewParent) break;
        engine::SceneObject* object =
            storeItemPreviewTemplate.Instantiate(previewParent.Get(), ITEM_PREFIX + std::to_string(level));
        auto* item = object->GetComponent<StoreItem>();
        if (!item) {
            engine::Log::Error("StorePanel: the offer template has no StoreItem");
            break;
        }
        if (engine::SceneObject* buy = object->Find("Buy")) buy->Name = BUY_PREFIX + std::to_string(level);
        item->SetPreset(level);
        item->OnPurchase.AddListener([self](int bought) {
            if (self) self->OnPurchaseComplete(bought);
        });
        _previews.emplace_back(item);
    }
}

bool StorePanel::IsOpen() const { return panel && panel->ActiveSelf(); }

void StorePanel::ShowStore(bool active) {
    PlayGuiSound(active ? AudioIdentifier::PopupOpen : AudioIdentifier::PopupClose);
    if (panel) panel->SetActive(active);
    if (active) {
        if (alertIcon) alertIcon->SetActive(false);
        UpdateButtons();
    }
}

void StorePanel::Update() {
    // Runs even while the panel is closed, so the wait also ends then.
    if (_isRewardWaiting) UpdateRewardTimer();
    if (IsOpen()) UpdateButtons();
}

void StorePanel::UpdateButtons() {
    const int maxOpen = MergeController::Instance().MaxOpenLevel();
    for (size_t i = 0; i < _previews.size(); ++i) {
        StoreItem* item = _previews[i].Get();
        if (!item) continue;
        const int level = static_cast<int>(i) + 1;
        // With a MaxOpenLevel() of 5, levels 1 to 4 are on offer and the rest get -1, which locks
        // them. Setting the level again also redraws the offer, so changed coins or free cells
        // show up here.
        item->SetPreset(level <= maxOpen - 1 ? level : -1);
    }
    const double stored = MergeController::Instance().RewardTimer();
    // Only a later stored moment replaces the local one, so an older value cannot shorten a wait
    // that has begun.
    if (stored > _timeToReward) _timeToReward = stored;
    // Sets _isRewardWaiting, which the next line reads; the text is then filled at once and not a
    // frame later.
    ShowTimer(_timeToReward > engine::Time::UtcNow());
    if (_isRewardWaiting) UpdateRewardTimer();
    auto& presets = MergeController::Instance();
    if (rewardButton) StoreItem::SetPressable(*rewardButton, presets.FreeSpace() && presets.CanOfferReward());
}

void StorePanel::UpdateRewardTimer() {
    const double remaining = _timeToReward - engine::Time::UtcNow();
    // The wait is over: hiding the timer brings the reward button back and stops the calls from
    // Update.
    if (remaining <= 0) {
        ShowTimer(false);
        return;
    }
    if (rewardTimer)
        rewardTimer->SetText(ClockManager::FormatSpan(TimeSpan::FromSeconds(remaining),
                                                      ClockManager::PATTERN_HOURS_MINUTES_SECONDS));
}

void StorePanel::ShowTimer(bool waiting) {
    _isRewardWaiting = waiting;
    if (rewardTimer) rewardTimer->GetSceneObject().SetActive(waiting);
    if (rewardTimerPanel) rewardTimerPanel->SetActive(waiting);
    if (rewardButton) rewardButton->GetSceneObject().SetActive(!waiting);
}

void StorePanel::OnRewardClick() {
    auto& presets = MergeController::Instance();
    if (_isRewardWaiting) return;
    // NOTE: a free brick with no cell to land in would start two hours of waiting for nothing.
    if (!presets.FreeSpace()) {
        engine::Log::Warning("StorePanel: the board is full; the free brick waits");
        return;
    }
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // The countdown is not started here. It begins in this panel's own OnRewardUsed, when
    // MergeController raises RewardUsed.
    presets.OnRewardUsed();
}

void StorePanel::OnRewardUsed() {
    // REWARD_SECONDS is 7200, so a brick taken at 10:00:00 UTC blocks the next one until 12:00:00.
    // The moment is also handed to MergeController, from which UpdateButtons reads it back.
    _timeToReward = engine::Time::UtcNow() + REWARD_SECONDS;
    MergeController::Instance().UpdateRewardTimer(_timeToReward);
    ShowTimer(true);
    UpdateRewardTimer();
}

void StorePanel::OnPurchaseComplete(int level) {
    auto& presets = MergeController::Instance();
    // SetCurrent has to come first, because Current() on the next line is expected to be the
    // preset just bought.
    presets.SetCurrent(level);
    if (MergePreset* preset = presets.Current()) presets.OnPurchaseCompleted(*preset);
    UpdateButtons();
}

void StorePanel::OnNewLevelUnlocked(bool value, int level) {
    if (alertIcon) alertIcon->SetActive(value);
    // An unlocked level puts the one below it on sale, and that offer sits one place lower again:
    // level 5 highlights index 3, the offer of level 4. The level > 1 test below keeps the index
    // from going negative.
    const int index = level - 2;
    if (value && level > 1 && index < static_cast<int>(_previews.size()) && _previews[index])
        _previews[index]->HighlightItem();
}

void StorePanel::OnDestroy() {
    MergeController::UnlockedNewLevel().RemoveListener(_unlockSubscription);
    MergeController::RewardUsed().RemoveListener(_rewardSubscription);
    if (rewardButton) rewardButton->OnClick.RemoveListener(_rewardClick);
}

} // namespace wildmend
