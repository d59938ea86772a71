/*
 * Draws one store offer and sells it for coins. SetPreset stores the level and UpdatePreview
 * redraws everything from it, caching the price that IsBuyable and OnBuyClick then compare with
 * the player's coins. A sale takes the coins and raises OnPurchase with the level; no brick is
 * placed here. From Start to OnDestroy the item also listens to the controller's purchase event,
 * since a purchase can change what is still affordable.
 */
#include "merge/StoreItem.h"

#include "audio/GuiSound.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "merge/CounterText.h"
#include "merge/MergeController.h"
#include "persistence/UserProgress.h"

namespace wildmend {

// Null for the locked level -1 and for a level past the end of the presets; callers take null as
// locked.
MergePreset* StoreItem::Preset() const {
    auto& presets = MergeController::Instance();
    return _level >= 0 && _level < presets.PresetCount() ? presets.GetPresset(_level) : nullptr;
}

void StoreItem::SetPreset(int level) {
    _level = level;
    UpdatePreview();
}

bool StoreItem::IsBuyable() const {
    // The comparison is strict: a price of 100 needs at least 101 coins.
    return Preset() && MergeController::Instance().FreeSpace() && _price < UserProgress::Current().Coins();
}

void StoreItem::UpdatePreview() {
    if (MergePreset* preset = Preset()) {
        if (icon) icon->SetSprite(preset->Icon);
        if (txtName) txtName->SetText(preset->ShownTitle());
        // The price must be cached before IsBuyable runs below, which reads _price and not the
        // preset.
        _price = preset->Price();
        if (price) price->SetText(CounterText::UpdateText(_price));
        SetItemUnlock(true);
        if (buyButton) SetPressable(*buyButton, IsBuyable());
    } else {
        if (icon) icon->SetSprite(unKnownIcon);
        if (txtName) txtName->SetText(defaultName);
        // _price keeps its former value here, which does no harm to buying because IsBuyable and
        // OnBuyClick both test Preset first.
        SetItemUnlock(false);
    }
    if (adsButton) SetPressable(*adsButton, false);
}

void StoreItem::SetPressable(engine::Button& button, bool pressable) {
    button.Interactable = pressable;
    auto* group = button.GetSceneObject().GetComponent<engine::UiGroup>();
    if (!group) group = button.GetSceneObject().AddComponent<engine::UiGroup>();
    group->Alpha = pressable ? 1.0f : 0.5f;
}

void StoreItem::SetItemUnlock(bool unlock) {
    if (cannotBuy) cannotBuy->SetActive(!unlock);
    if (lockBg) lockBg->SetActive(!unlock);
    if (buyButton) buyButton->GetSceneObject().SetActive(unlock);
}

void StoreItem::HighlightItem() {
    if (alert) alert->SetActive(true);
}

void StoreItem::OnBuyClick() {
    if (!Preset()) return;
    if (alert) alert->SetActive(false);
    // NOTE: checked now, not when the button was last drawn: coins taken for a
    // brick with no cell to land in would be lost.
    if (!MergeController::Instance().FreeSpace()) {
        engine::Log::Warning("StoreItem: the board is full; level " + std::to_string(_level) +
                             " is not bought and nothing is charged");
        UpdatePreview();
        return;
    }
    auto& progress = UserProgress::Current();
    // Same strict rule as IsBuyable, tested again because the coins may have changed since the
    // button was drawn; the redraw then fades the button.
    if (_price >= progress.Coins()) {
        UpdatePreview();
        return;
    }
    PlayGuiSound(AudioIdentifier::Coins);
    // The coins go before the event, so its listeners already see the reduced balance.
    progress.SetCoins(progress.Coins() - _price);
    OnPurchase.Invoke(_level);
}

void StoreItem::Start() {
    engine::Ref<StoreItem> self(this);
    _purchasedSubscription = MergeController::Purchased().AddListener([self](int, BrickType) {
        if (self) self->UpdatePreview();
    });
}

void StoreItem::OnDestroy() { MergeController::Purchased().RemoveListener(_purchasedSubscription); }

} // namespace wildmend
