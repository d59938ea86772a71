/*
 * Shows an animal's rewards and, on collecting, sends out flying icons before completing the
 * animal. The popup event fills the slots and then calls OpenFor; the collect button starts a
 * routine that launches icons in passes, closes the popup and sets the status to Completed. Both
 * buttons share _closing, so only the first press counts.
 */
#include "map/PopupMapRewards.h"

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "map/FlyingReward.h"

namespace wildmend {

Reward PopupMapRewards::RewardOf(const AnimalData& animal, int k) {
    const std::shared_ptr<Reward>* slots[SLOTS] = {&animal.Reward1, &animal.Reward2, &animal.Reward3};
    // An unset reward or an index out of range becomes 0 gold, so callers need only test the
    // quantity.
    if (k < 0 || k >= SLOTS || !*slots[k]) return Reward{CommodityType::Gold, 0};
    return **slots[k];
}

void PopupMapRewards::Awake() {
    Events::Instance().AddListener<ShowRewardsPopupEvent>(this, &PopupMapRewards::OnShowRewardsPopup, false);
}

void PopupMapRewards::OnDestroy() {
    if (_isAppQuiting) return;
    Events::Instance().RemoveListener<ShowRewardsPopupEvent>(this, &PopupMapRewards::OnShowRewardsPopup);
}

void PopupMapRewards::OnShowRewardsPopup(const ShowRewardsPopupEvent& e) {
    for (int k = 0; k < SLOTS; ++k) {
        const Reward reward = e.Animal ? RewardOf(*e.Animal, k) : Reward{};
        engine::Image* image = Slots[static_cast<size_t>(k)].Image.Get();
        // A slot without an image is skipped whole, its text included.
        if (!image) continue;
        image->GetSceneObject().SetActive(reward.Quantity > 0);
        if (reward.Quantity <= 0) continue;
        image->SetSprite(engine::Sprite::Load(ToString(reward.Commodity)));
        if (engine::Text* text = Slots[static_cast<size_t>(k)].Text.Get()) text->SetText(Helper::FormatN0(reward.Quantity));
    }
    // Called after the slots are filled, so the popup does not open with the previous animal's
    // rewards.
    OpenFor(e.Animal);
}

void PopupMapRewards::OnCloseButton() {
    if (_closing) return;
    _closing = true;
    PlayGuiSound(AudioIdentifier::ButtonTap03);
    Fire(CANCEL_TRIGGER);
}

void PopupMapRewards::OnCollectButton() {
    if (_closing) return;
    _closing = true;
    PlayGuiSound(AudioIdentifier::ButtonTap04);
    // NOTE: the animal is taken now; a popup event during the flights must not
    // change which animal is completed at their end.
    StartRoutine(Collect(_animal));
}

// Taken by value so that the routine's own copy keeps the animal alive across the waits.
engine::Routine PopupMapRewards::Collect(std::shared_ptr<AnimalData> animal) {
    std::array<int32_t, SLOTS> counts{};
    std::array<CommodityType, SLOTS> kinds{};
    for (int k = 0; k < SLOTS; ++k) {
        const Reward reward = animal ? RewardOf(*animal, k) : Reward{};
        counts[static_cast<size_t>(k)] = reward.Quantity;
        kinds[static_cast<size_t>(k)] = reward.Commodity;
    }
    bool more = true;
    // The first pass runs even when there is nothing to fly, so closing still follows one click
    // and one wait.
    while (more) {
        PlayGuiSound(AudioIdentifier::ButtonTap04);
        for (size_t k = 0; k < SLOTS; ++k) {
            if (counts[k] <= 0) continue;
            engine::Image* from = Slots[k].Image.Get();
            engine::SceneObject* icon = FlyingRewardTemplate ? FlyingRewardTemplate(&GetSceneObject()) : nullptr;
            if (icon) {
                auto* rect = icon->GetComponent<engine::UiRect>();
                auto* rectFrom = from ? from->GetComponent<engine::UiRect>() : nullptr;
                // From the middle of the reward it stands for.
                if (rect && rectFrom) rect->SetPosition(rectFrom->ScreenRect().Center());
                // Kind and position are set before the icon is activated, so it starts with both
                // in place.
                if (auto* flying = icon->GetComponent<FlyingReward>()) flying->CommodityType = kinds[k];
                icon->SetActive(true);
            }
            // Taken off even when no icon could be made, so a missing template cannot keep the
            // loop going.
            counts[k] -= PER_ICON;
        }
        co_await engine::WaitForSeconds{PASS_SECONDS};
        for (int32_t count : counts)
            if (count <= 0) more = false;
    }
    Fire(JUMP_TRIGGER);
    Fire(CLOSE_TRIGGER);
    // Completed comes after the passes and the closing triggers, so listeners to the status change
    // are not told while icons are still being launched.
    if (animal && AnimalManager::Exists()) AnimalManager::Instance()->ChangeStatus(animal, AnimalStatus::Completed);
    PlayGuiSound(AudioIdentifier::PopupClose);
}

} // namespace wildmend
