/*
 * Waits for a newly unlocked level, takes icon and title from its preset and pops the window open
 * after an optional delay. The raycast target of the component's own image doubles as the shown
 * state: it goes on before the panel appears, and a tap turns it off.
 */
#include "merge/NewItemPreview.h"

#include "engine/anim/AnimatorPresets.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "merge/MergeController.h"

namespace wildmend {

void NewItemPreview::Start() {
    raycastImage = GetComponent<engine::Image>();
    engine::Ref<NewItemPreview> self(this);
    _subscription = MergeController::UnlockedNewLevel().AddListener([self](bool value, int level) {
        if (self) self->UpdatePreview(value, level);
    });
}

void NewItemPreview::UpdatePreview(bool value, int level) {
    if (!icon) {
        MergeController::UnlockedNewLevel().RemoveListener(_subscription);
        // Zero tells OnDestroy that no listener is left to remove.
        _subscription = 0;
        engine::Log::Error("UpdatePreview: 'new item preview' icon is null");
        return;
    }
    if (!value) return;
    // A level without a preset (a bad content file) is logged and not shown.
    MergePreset* preset = MergeController::Instance().GetPresset(level);
    if (!preset) return;
    icon->SetSprite(preset->Icon);
    if (title) title->SetText(preset->ShownTitle());
    if (raycastImage) raycastImage->RaycastTarget = true;
    // A second unlock during the delay replaces the pending show, so the wait starts again with
    // the newer item.
    StopRoutine(_showing);
    // Without a delay, or while the component is inactive, the panel opens at once instead of
    // through a routine.
    if (showDelay > 0 && IsActiveAndEnabled())
        _showing = StartRoutine(ShowPanel(showDelay));
    else
        Show();
}

engine::Routine NewItemPreview::ShowPanel(float delay) {
    co_await engine::WaitForSeconds{delay};
    Show();
}

void NewItemPreview::Show() {
    if (panel) panel->SetActive(true);
    if (window)
        engine::Tween::Scale(window.Get(), engine::Vector3::one, engine::AnimatorPresets::POPUP_OPEN_SECONDS)
            .SetFrom({0.7f, 0.7f, 1.0f})
            .SetEase(engine::Ease::OutBack);
}

void NewItemPreview::OnPointerClick(engine::PointerEventData&) {
    // A tap during the delay must cancel the pending show, or the panel would open with its
    // raycast target already off.
    StopRoutine(_showing);
    if (raycastImage) raycastImage->RaycastTarget = false;
    if (panel) panel->SetActive(false);
}

bool NewItemPreview::IsShown() const { return raycastImage && raycastImage->RaycastTarget; }

void NewItemPreview::OnDestroy() {
    if (!_isAppQuitting && _subscription) MergeController::UnlockedNewLevel().RemoveListener(_subscription);
}

} // namespace wildmend
