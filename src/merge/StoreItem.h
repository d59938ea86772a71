#pragma once
// One offer of the merge store: a brick level for coins, or a locked "????"
// until a higher level has been made.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

struct MergePreset;

class StoreItem : public engine::Component {
public:
    static constexpr const char* defaultName = "????";

    // Scene settings.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> txtName, price;
    // There are no advertisements: never interactive.
    engine::Ref<engine::Button> adsButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::SceneObject> cannotBuy, lockBg, alert;
    engine::Sprite unKnownIcon;

    // The level on offer, -1 while locked.
    int PresetLevel() const { return _level; }
    MergePreset* Preset() const;
    void SetPreset(int level);
    int64_t Price() const { return _price; }
    void SetPrice(int64_t value) { _price = value; }
    bool IsBuyable() const;

    void UpdatePreview();
    void SetItemUnlock(bool unlock);
    void HighlightItem();
    // Takes the price and raises OnPurchase, only while a brick can land and
    // the coins are more than the price; otherwise nothing is charged.
    void OnBuyClick();
    void OnWatchAdsClick() {}

    // Interactable or not, and drawn faded while not.
    static void SetPressable(engine::Button& button, bool pressable);

    // The bought level.
    engine::UiEvent<int> OnPurchase;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _level = -1;
    int64_t _price = 0;
    int _purchasedSubscription = 0;
};

} // namespace wildmend
