#pragma once
// The merge store: coins buy bricks of the levels below the highest made,
// and a free brick can be taken once every two hours.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class StoreItem;

class StorePanel : public engine::Component {
public:
    static constexpr double REWARD_SECONDS = 2 * 60 * 60;
    static constexpr const char* ITEM_PREFIX = "StoreItem_";
    static constexpr const char* BUY_PREFIX = "StoreBuy_";

    // Scene settings.
    engine::Ref<engine::SceneObject> panel;
    // A StoreItem whose buy button is a child named "Buy".
    engine::Template storeItemPreviewTemplate;
    engine::Ref<engine::SceneObject> previewParent;
    engine::Ref<engine::SceneObject> alertIcon;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::Text> rewardTimer;
    // Shown with the timer (optional): what the timer's text sits on.
    engine::Ref<engine::SceneObject> rewardTimerPanel;

    const std::vector<engine::Ref<StoreItem>>& Previews() const { return _previews; }
    // UTC seconds until which the free brick is taken.
    double TimeToReward() const { return _timeToReward; }
    bool IsRewardWaiting() const { return _isRewardWaiting; }
    bool IsOpen() const;

    void ShowStore(bool active);
    // Only while a brick can land and a level can be drawn; otherwise no
    // brick and no countdown.
    void OnRewardClick();
    void UpdateButtons();
    void UpdateRewardTimer();

protected:
    void Awake() override;
    void OnEnable() override { UpdateButtons(); }
    void Update() override;
    void OnDestroy() override;

private:
    void OnPurchaseComplete(int level);
    void OnRewardUsed();
    void OnNewLevelUnlocked(bool value, int level);
    void ShowTimer(bool waiting);

    std::vector<engine::Ref<StoreItem>> _previews;
    double _timeToReward = 0;
    bool _isRewardWaiting = false;
    int _unlockSubscription = 0, _rewardSubscription = 0, _rewardClick = 0;
};

} // namespace wildmend
