/*
 * Builds the list of required items and takes the popup away again. UpdateGoals runs once per
 * required item and adds a counter each time; OnHidePopup later starts a fade and, beside it, a
 * timer that switches the object off.
 */
#include "merge/PopupMergeGoalsRequired.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "foundation/Helper.h"
#include "merge/BrickItem.h"
#include "merge/MergeGameGoalItem.h"
#include "audio/GuiSound.h"

namespace wildmend {

void PopupMergeGoalsRequired::UpdateGoals(int brickKey, const engine::Sprite& icon, int brickValue,
                                          std::string_view animal) {
    if (_containerGoalItems && _pfbGoalItem) {
        engine::SceneObject* object = _pfbGoalItem.Instantiate(
            _containerGoalItems.Get(), ITEM_PREFIX + std::string(ToString(static_cast<BrickItem>(brickKey))));
        if (auto* item = object->GetComponent<MergeGameGoalItem>()) {
            item->InitGoalItem(brickKey, icon, brickValue);
            _items.emplace_back(item);
        }
    }
    // The first call replaces the placeholder in the label itself; later calls read back the
    // finished text and find nothing left to replace.
    if (_txtMessage) _txtMessage->SetText(ReplacePlaceholder(_txtMessage->GetText(), animal));
}

void PopupMergeGoalsRequired::OnHidePopup() {
    if (!IsShown() || IsFading()) return;
    PlayGuiSound(AudioIdentifier::PopupClose);
    engine::Ref<PopupMergeGoalsRequired> self(this);
    // This timer, not the end of the fade, deactivates the object, so a fade longer than 1 s would
    // be cut short.
    StartRoutine(Helper::DelayThenComplete(1.0f, [self] {
        if (self) self->GetSceneObject().SetActive(false);
    }));
    FadePopup(false, 0, FADE_OUT_SECONDS, [self] {
        if (self) self->_tweenFadePopup = {};
    });
}

void PopupMergeGoalsRequired::OnShown() { PlayGuiSound(AudioIdentifier::Swipe); }

void PopupMergeGoalsRequired::OnDestroy() {
    if (_tweenBumpPopup.IsValid()) _tweenBumpPopup.Cancel();
}

} // namespace wildmend
