/*
 * Shows a popup by activating its object, which makes OnEnable start the fade-in of the UI group;
 * deactivating it cancels a fade under way. The tween handle both keeps a second fade from
 * starting and gives OnDisable something to cancel.
 */
#include "merge/MergePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "foundation/Helper.h"
#include "foundation/Strings.h"

namespace wildmend {

std::string MergePopup::ReplacePlaceholder(std::string text, std::string_view value) {
    return Strings::Format(text, value);
}

void MergePopup::Show() { GetSceneObject().SetActive(true); }

bool MergePopup::IsShown() const { return GetSceneObject().ActiveSelf(); }

void MergePopup::Awake() {
    if (_canvasPopup) _canvasPopup->Alpha = 0;
}

void MergePopup::OnEnable() {
    engine::Ref<MergePopup> self(this);
    FadePopup(true, 0, FADE_IN_SECONDS, [self] {
        if (self) self->_tweenFadePopup = {};
    });
    OnShown();
}

void MergePopup::OnDisable() {
    // A popup hidden mid-fade starts its next fade from the beginning.
    if (_tweenFadePopup.IsValid()) _tweenFadePopup.Cancel();
    _tweenFadePopup = {};
}

void MergePopup::FadePopup(bool fadeIn, float delay, float duration, std::function<void()> onComplete) {
    if (!_canvasPopup || _tweenFadePopup.IsTweening()) return;
    // A fade-in starts from 0, but a fade-out starts from the alpha of the moment, so the popup
    // does not jump.
    const float from = fadeIn ? 0.0f : _canvasPopup->Alpha;
    const float to = fadeIn ? 1.0f : 0.0f;
    engine::Ref<engine::UiGroup> group = _canvasPopup;
    _canvasPopup->Alpha = from;
    _tweenFadePopup = engine::Tween::Value(this, from, to, duration)
                          .SetDelay(delay)
                          .SetEase(engine::Ease::InCubic)
                          .SetOnUpdate([group](float value) {
                              if (group) group->Alpha = value;
                          })
                          .SetOnComplete([group, to, onComplete] {
                              // The end value is set before onComplete, so the callback finds the
                              // group at its final alpha.
                              if (group) group->Alpha = to;
                              if (onComplete) onComplete();
                          });
}

void MergePopup::UpdateMessageLater(std::string animal) {
    // The routine holds a Ref and tests it, because the popup may be gone when the delay ends.
    engine::Ref<MergePopup> self(this);
    StartRoutine(Helper::DelayThenComplete(0.1f, [self, animal] {
        if (self && self->_txtMessage)
            self->_txtMessage->SetText(ReplacePlaceholder(self->_txtMessage->GetText(), animal));
    }));
}

} // namespace wildmend
