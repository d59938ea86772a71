/*
 * Keeps a goal's stored count apart from the number on screen, so a decrease can be shown later:
 * DecNumItems changes only the count, SetNumItems only the display, and UpdateText brings the
 * display back in line with the count.
 */
#include "merge/MergeGameGoalItem.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wildmend {

void MergeGameGoalItem::InitGoalItem(int goalType, engine::Sprite goalIcon, int count) {
    _goalType = goalType;
    _icon = std::move(goalIcon);
    _count = std::clamp(count, 0, MAX_COUNT);
    if (_imgGoalIcon) _imgGoalIcon->SetSprite(_icon);
    UpdateText();
}

void MergeGameGoalItem::SetNumItems(int numItems) {
    if (_txtNumItems) _txtNumItems->SetText(std::to_string(numItems));
    if (doneMark) doneMark->SetActive(numItems <= 0);
}

void MergeGameGoalItem::DecNumItems() { _count = std::clamp(_count - 1, 0, MAX_COUNT); }

void MergeGameGoalItem::UpdateText() { SetNumItems(_count); }

} // namespace wildmend
