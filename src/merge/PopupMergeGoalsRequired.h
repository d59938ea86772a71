#pragma once
// Tells the player, at the start of a treatment, which items the animal needs.
// It stays until tapped and holds the board's touches meanwhile; the goal
// strip brings it back.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "merge/MergePopup.h"

namespace engine {
class SceneObject;
}

namespace wildmend {

class MergeGameGoalItem;

class PopupMergeGoalsRequired : public MergePopup {
public:
    static constexpr const char* ITEM_PREFIX = "GoalsPopupItem_";

    // Scene settings.
    engine::Ref<engine::SceneObject> _containerGoalItems;
    engine::Template _pfbGoalItem;

    // One more counter ("GoalsPopupItem_<item>"); the message's "{0}" becomes animal.
    void UpdateGoals(int brickKey, const engine::Sprite& icon, int brickValue, std::string_view animal);
    // Fades out (also from the middle of its fade in) and hides at the fade's end.
    void OnHidePopup();
    const std::vector<engine::Ref<MergeGameGoalItem>>& Items() const { return _items; }

protected:
    void OnShown() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<MergeGameGoalItem>> _items;
    bool _hiding = false;
    // Never started; cancelled when the popup goes.
    engine::TweenHandle _tweenBumpPopup;
};

} // namespace wildmend
