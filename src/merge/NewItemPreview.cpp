#include "merge/NewItemPreview.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "merge/MergeController.h"

namespace wildmend {

void NewItemPreview::Start() {
    raycastImage = GetComponent<engine::Image>();
    engine::Ref<NewItemPreview> self(this);
    _subscription = MergeController::UnlockedNewLevel().Subscribe([self](bool value, int level) {
        if (self) self->UpdatePreview(value, level);
    });
}

void NewItemPreview::UpdatePreview(bool value, int level) {
    if (!icon) {
        MergeController::UnlockedNewLevel().Unsubscribe(_subscription);
        _subscription = 0;
        engine::Log::Error("UpdatePreview: 'new item preview' icon is null");
        return;
    }
    if (!value) return;
    // A level without a preset (a bad content file) is logged and not shown.
    MergePreset* preset = MergeController::Instance().GetPresset(level);
    if (!preset) return;
    icon->SetSprite(preset->Icon);
    if (title) title->SetText(preset->Title);
    if (raycastImage) raycastImage->RaycastTarget = true;
    if (panel) panel->SetActive(true);
}

void NewItemPreview::OnPointerClick(engine::PointerEventData&) {
    if (raycastImage) raycastImage->RaycastTarget = false;
    if (panel) panel->SetActive(false);
}

bool NewItemPreview::IsShown() const { return panel && panel->ActiveSelf(); }

void NewItemPreview::OnDestroy() {
    if (!_isAppQuitting && _subscription) MergeController::UnlockedNewLevel().Unsubscribe(_subscription);
}

} // namespace wildmend
