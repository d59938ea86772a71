#pragma once
// Opens when the player taps an animal that has been driven home. It lists up
// to three rewards; collecting sends a burst of flying reward icons to the
// counters and then completes the animal, which pays the rewards.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/GameEvents.h"
#include "map/MapAnimalPopup.h"

namespace engine {
class Text;
}

namespace wildmend {

class PopupMapRewards : public MapAnimalPopup {
public:
    static constexpr int SLOTS = 3;
    // Game seconds between two passes of flying icons.
    static constexpr float PASS_SECONDS = 0.05f;
    // What one flying icon stands for of a slot's quantity.
    static constexpr int32_t PER_ICON = 10;

    struct Slot {
        engine::Ref<engine::Image> Image;
        engine::Ref<engine::Text> Text;
    };
    // Scene settings.
    std::array<Slot, SLOTS> Slots;
    // Makes an inactive flying icon under its parent (the template).
    std::function<engine::SceneObject*(engine::SceneObject* parent)> FlyingRewardTemplate;

    // The reward of slot k (0 to 2); a missing one reads as nothing.
    static Reward RewardOf(const AnimalData& animal, int k);

    void OnShowRewardsPopup(const ShowRewardsPopupEvent& e);
    void OnCollectButton();
    void OnCloseButton();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Collect(std::shared_ptr<AnimalData> animal);
};

} // namespace wildmend
