#pragma once
// The map screen's own layer: the gold counter that counts up after rewards
// have flown to it, the badge of animals waiting in the rescue centre, the
// settings panel with the sound and music switches, the ways to the other
// screens (the level path; the treatment only while an animal waits for one),
// the shop and the coin shop. Its handlers are bound to the scene's buttons
// and toggles.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Animator;
class SceneObject;
class Text;
class Toggle;
class UiRect;
} // namespace engine

namespace wildmend {

class PopupLevelPath;

class PanelMap : public ComponentKOV {
public:
    // Game seconds the counter waits so that flying rewards reach it first.
    static constexpr float GOLD_COUNT_DELAY = 1.5f;
    static constexpr float COUNTER_POP = 1.4f;
    // The buy-coins popup's buttons, for automation.
    static inline const std::vector<std::string> BUY_COINS_BUTTONS = {"CoinPack0", "CoinPack1", "CoinPack2",
                                                                      "CoinShopClose"};

    // Seconds the counter takes to count a change (200 gold: 0.1 s).
    static float CountSeconds(int32_t addedAmount);

    // Scene settings.
    engine::Ref<engine::SceneObject> RescueCentreButtonNotificationIcon;
    // The settings panel's state machine, boolean "Open".
    engine::Ref<engine::Animator> SettingsPanel;
    engine::Ref<engine::Toggle> SoundToggle;
    engine::Ref<engine::Toggle> MusicToggle;
    engine::Ref<engine::Text> GoldText;
    // What pops when the counter changes; the gold text's own rectangle when unset.
    engine::Ref<engine::UiRect> GoldCounter;
    // Makes the buy-coins popup under its parent (the template).
    std::function<engine::SceneObject*(engine::SceneObject* parent)> BuyCoinsPopupTemplate;
    engine::Ref<engine::SceneObject> BuyCoinsPopupParentTransform;
    // The level button opens it; without one the button plays a level at once.
    engine::Ref<PopupLevelPath> LevelPath;
    // The navigation bar's buttons, each with its caption, spread evenly over
    // the bar's width; the treatment's shows only while there is an animal to treat.
    std::vector<engine::Ref<engine::SceneObject>> NavSlots;
    engine::Ref<engine::SceneObject> MergeSlot;
    float NavWidth = 1000;

    // The open buy-coins popup, or null.
    engine::SceneObject* BuyCoinsPopup() const { return _buyCoinsPopupReference.Get(); }
    // The counter's text as shown.
    std::string ShownGold() const;

    void OnSettingsToggle(bool isOn);
    void OnSoundToggle();
    void OnMusicToggle();
    void OnGoToRescueCentre();
    void OnGoToMatch3Game();
    void OnGoToMergeGame();
    // Shows the treatment's button when an animal waits for a treatment, and spreads the bar.
    void RefreshNavigation();
    void OnShopButtonPressed();
    void OnCoinButtonPressed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    void OnPlayerGoldUpdated(const PlayerGoldUpdated& e);
    void RefreshRescueCentreBadge();
    engine::Routine UpdateGoldRoutine(int32_t addedAmount, int64_t change);
    engine::UiRect* Counter() const;
    void ShowGold(int64_t value);

    engine::Ref<engine::SceneObject> _buyCoinsPopupReference;
};

} // namespace wildmend
