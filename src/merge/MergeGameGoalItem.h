#pragma once
// One goal counter: an item's icon and how many of it are still required.
// Used on the merge panel and in the goals popup.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class MergeGameGoalItem : public engine::Component {
public:
    static constexpr int MAX_COUNT = 99;

    // Scene settings; doneMark (optional) is shown while nothing more is required.
    engine::Ref<engine::Image> _imgGoalIcon;
    engine::Ref<engine::Text> _txtNumItems;
    engine::Ref<engine::SceneObject> doneMark;

    int GoalType() const { return _goalType; }
    const engine::Sprite& GoalIconSprite() const { return _icon; }
    int NumItems() const { return _count; }

    // The count is kept within 0 .. MAX_COUNT and shown.
    void InitGoalItem(int goalType, engine::Sprite goalIcon, int count);
    // Shows a number without changing the count.
    void SetNumItems(int numItems);
    // One fewer required (not below 0), not shown until UpdateText.
    void DecNumItems();
    void UpdateText();

private:
    int _goalType = -1;
    int _count = 0;
    engine::Sprite _icon;
};

} // namespace wildmend
