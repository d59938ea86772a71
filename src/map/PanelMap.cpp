/*
 * Runs the map screen's interface: the gold counter, the audio switches, the navigation row, the
 * rescue centre's badge and the coin popup. Start reads the current state from the managers, and
 * from then on two events keep it fresh. A change of an animal's status recomputes the badge and
 * the navigation row, while a change of gold starts a routine that counts the shown number up or
 * down. The button handlers pass the request on to a manager, and skip that step when the manager
 * does not exist.
 */
#include "map/PanelMap.h"

#include <algorithm>
#include <cmath>

#include "animals/AnimalManager.h"
#include "animals/AnimalToTreat.h"
#include "audio/AudioManager.h"
#include "audio/GuiSound.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "map/PopupLevelPath.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

float PanelMap::CountSeconds(int32_t addedAmount) {
    // Each unit of gold adds 0.0005 seconds, so 1000 gold counts for 0.5 seconds. The absolute
    // value gives a deduction the same time as a gain.
    return std::abs(static_cast<float>(addedAmount) / 20.0f * 0.01f);
}

void PanelMap::Awake() {
    auto& events = Events::Instance();
    events.AddListener<AnimalStatusUpdated>(this, &PanelMap::OnAnimalStatusUpdated, false);
    events.AddListener<PlayerGoldUpdated>(this, &PanelMap::OnPlayerGoldUpdated, false);
}

void PanelMap::OnDestroy() {
    if (_isAppQuiting) return;
    auto& events = Events::Instance();
    events.RemoveListener<AnimalStatusUpdated>(this, &PanelMap::OnAnimalStatusUpdated);
    events.RemoveListener<PlayerGoldUpdated>(this, &PanelMap::OnPlayerGoldUpdated);
}

void PanelMap::Start() {
    RefreshNavigation();
    if (ResourceManager::Exists() && ResourceManager::Instance()->HasResources())
        ShowGold(ResourceManager::Instance()->PlayerGold());
    else
        ShowGold(0);
    // The animals may have been waiting since before this map was loaded.
    RefreshRescueCentreBadge();
    if (AudioManager::Exists()) {
        // Quietly: showing the state is no change of it.
        if (SoundToggle) SoundToggle->SetIsOn(AudioManager::Instance()->IsSoundEnabled(), false);
        if (MusicToggle) MusicToggle->SetIsOn(AudioManager::Instance()->IsMusicEnabled(), false);
    }
}

// The text as displayed, which lags behind the real gold while a count is running.
std::string PanelMap::ShownGold() const { return GoldText ? GoldText->GetText() : std::string(); }

void PanelMap::ShowGold(int64_t value) {
    if (GoldText) GoldText->SetText(Helper::FormatN0(value));
}

// Without a counter of its own the text's rect is used; null when there is neither, so callers
// must check.
engine::UiRect* PanelMap::Counter() const {
    if (GoldCounter) return GoldCounter.Get();
    return GoldText ? GoldText->GetComponent<engine::UiRect>() : nullptr;
}

void PanelMap::OnSettingsToggle(bool isOn) {
    if (SettingsPanel) SettingsPanel->SetBool("Open", isOn);
    PlayGuiSound(isOn ? AudioIdentifier::ButtonTap02 : AudioIdentifier::ButtonTap03);
}

void PanelMap::OnSoundToggle() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // Both states are sent together, whichever switch was pressed, and a switch missing from the
    // scene counts as on.
    if (GuiManager::Exists())
        GuiManager::Instance()->UpdateAudioState(!SoundToggle || SoundToggle->IsOn(), !MusicToggle || MusicToggle->IsOn());
}

// The same handler serves, since it reads both switches anyway.
void PanelMap::OnMusicToggle() { OnSoundToggle(); }

void PanelMap::OnGoToRescueCentre() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
}

void PanelMap::OnGoToMatch3Game() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // A level path in the scene takes the press; the game is entered directly only without one.
    if (LevelPath) {
        LevelPath->Open();
        return;
    }
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMatch3GameEvent();
}

void PanelMap::OnGoToMergeGame() {
    // Looked up at the press, not remembered from the last refresh. A negative result means there
    // is no animal to treat, while 0 is a valid one; without an animal the press stays silent.
    const int32_t animal = AnimalManager::Exists() ? AnimalToTreat(AnimalManager::Instance()->Animals()) : -1;
    if (animal < 0) return;
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMergeGameEvent(animal);
}

void PanelMap::RefreshNavigation() {
    // Must come before the slots are gathered, because its active state decides whether it takes
    // up room in the row.
    if (MergeSlot)
        MergeSlot->SetActive(AnimalManager::Exists() && AnimalToTreat(AnimalManager::Instance()->Animals()) >= 0);
    std::vector<engine::SceneObject*> shown;
    for (const auto& slot : NavSlots)
        if (slot && slot->ActiveSelf()) shown.push_back(slot.Get());
    // The full width is shared among the visible slots; the test avoids dividing by zero when none
    // is shown.
    const float spacing = shown.empty() ? 0 : NavWidth / static_cast<float>(shown.size());
    // Centres the row on x = 0. With a NavWidth of 900, three slots stand at -300, 0 and 300, and
    // two at -225 and 225.
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rect = shown[i]->GetComponent<engine::UiRect>())
            rect->AnchoredPosition.x = (static_cast<float>(i) - (static_cast<float>(shown.size()) - 1) * 0.5f) * spacing;
}

void PanelMap::OnShopButtonPressed() {
    if (FakeShopManager::Exists()) FakeShopManager::Instance()->ShowFakeShopPanel(true);
}

void PanelMap::OnCoinButtonPressed() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    engine::SceneObject* open = _buyCoinsPopupReference.Get();
    // NOTE: the popup's own close hides it without telling the panel; a hidden
    // one counts as closed, so the next press opens a fresh one.
    const bool shown = open && open->ActiveSelf();
    // Destroyed whether visible or hidden, which is why `shown` is worked out beforehand. A
    // visible popup makes this press a close; a hidden leftover is cleared away and replaced
    // below.
    if (open) engine::Destroy(open);
    _buyCoinsPopupReference = nullptr;
    if (shown || !BuyCoinsPopupTemplate) return;
    engine::SceneObject* parent = BuyCoinsPopupParentTransform ? BuyCoinsPopupParentTransform.Get() : &GetSceneObject();
    _buyCoinsPopupReference = BuyCoinsPopupTemplate(parent);
}

void PanelMap::OnAnimalStatusUpdated(const AnimalStatusUpdated&) {
    RefreshRescueCentreBadge();
    // A new status can give or take away the animal to treat, and with it the merge slot.
    RefreshNavigation();
}

void PanelMap::RefreshRescueCentreBadge() {
    if (!RescueCentreButtonNotificationIcon) return;
    RescueCentreButtonNotificationIcon->SetActive(AnimalManager::Exists() &&
                                                  AnimalManager::Instance()->AreAnimalsWaitingInRescueCentre());
}

void PanelMap::OnPlayerGoldUpdated(const PlayerGoldUpdated& e) {
    StartRoutine(UpdateGoldRoutine(e.AddedAmount, e.Change));
}

engine::Routine PanelMap::UpdateGoldRoutine(int32_t addedAmount, int64_t change) {
    co_await engine::WaitForSeconds{GOLD_COUNT_DELAY};
    const float duration = CountSeconds(addedAmount);
    // Read after the delay, so the count ends on the gold held at that moment.
    const int64_t finish = ResourceManager::Exists() && ResourceManager::Instance()->HasResources()
                               ? ResourceManager::Instance()->PlayerGold()
                               : 0;
    // From the gold before the change: a deduction that met 0 took less than asked.
    const int64_t start = finish - change;
    float t = 0;
    engine::UiRect* counter = Counter();
    if (counter) counter->LocalScale = {COUNTER_POP, COUNTER_POP, 1.0f};
    PlayGuiSound(AudioIdentifier::Coins);
    // The loop ends only once t has passed duration, so its last pass has k at 1 and shows exactly
    // `finish`. A duration of 0 still gets one pass.
    while (t <= duration) {
        co_await engine::WaitForEndOfFrame{};
        t += engine::Time::DeltaTime();
        const double k = duration > 0 ? std::min(1.0, static_cast<double>(t) / duration) : 1.0;
        // Worked out in double, since a float would lose single units in large amounts of gold.
        ShowGold(static_cast<int64_t>(std::llround(static_cast<double>(start) + (finish - start) * k)));
    }
    // Looked up again because the counter may have gone during the frames waited.
    if ((counter = Counter())) counter->LocalScale = {1.0f, 1.0f, 1.0f};
}

} // namespace wildmend
