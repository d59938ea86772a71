/*
 * Fills the goals popup with one counter per call to UpdateGoals and runs the popup's fade-out.
 * Showing and hiding mirror each other: OnShown clears _hiding and lets the canvas take touches,
 * while OnHidePopup sets _hiding and gives the touches back. The scene object is switched off in
 * the callback at the end of the fade, so the popup still counts as present while it fades.
 */
#include "merge/PopupMergeGoalsRequired.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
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
    // The text is replaced in place: once one call has filled in the animal, the calls for further
    // goals find no placeholder left.
    if (_txtMessage) _txtMessage->SetText(ReplacePlaceholder(_txtMessage->GetText(), animal));
}

void PopupMergeGoalsRequired::OnHidePopup() {
    // Once going, it goes; a tap while it still fades in takes it away from there.
    if (!IsShown() || _hiding) return;
    _hiding = true;
    PlayGuiSound(AudioIdentifier::PopupClose);
    // A fade-in still running would work against the fade-out on the same popup, so it is
    // cancelled first.
    if (_tweenFadePopup.IsValid()) _tweenFadePopup.Cancel();
    _tweenFadePopup = {};
    // The board takes touches again while the popup fades away.
    if (_canvasPopup) _canvasPopup->BlocksRaycasts = false;
    // The popup may be destroyed before the fade ends; the callback tests this reference before
    // touching it.
    engine::Ref<PopupMergeGoalsRequired> self(this);
    FadePopup(false, 0, FADE_OUT_SECONDS, [self] {
        if (!self) return;
        self->_tweenFadePopup = {};
        self->GetSceneObject().SetActive(false);
    });
}

void PopupMergeGoalsRequired::OnShown() {
    _hiding = false;
    if (_canvasPopup) _canvasPopup->BlocksRaycasts = true;
    PlayGuiSound(AudioIdentifier::Swipe);
}

void PopupMergeGoalsRequired::OnDestroy() {
    if (_tweenBumpPopup.IsValid()) _tweenBumpPopup.Cancel();
}

} // namespace wildmend
