#pragma once
// The rescue centre's screen controller: one card and one 3D figure for every
// animal inside the centre, in the room of its status; the legality of a drop
// (strictly forward, one room at a time); accepted drops turned into status
// changes and room events; the gold, food and water counters, the waiting-on-
// the-map notice, the settings panel and the ways to the other screens.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animals/records/AnimalData.h"
#include "animals/records/AnimalLocation.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Animator;
class Text;
class Toggle;
class Transform;
class UiRect;
} // namespace engine

namespace wildmend {

class Animal3DController;
class AnimalButtonDragable;

class PanelRescueCentre : public ComponentKOV {
public:
    // The only legal drop from status 3 (reception) to 6 (recovery), by status - 3.
    static constexpr std::array<int32_t, 4> NEXT_LOCATION = {4, 5, 6, 2};
    static constexpr float DROP_DELAY = 0.05f;
    static constexpr float SURGERY_DELAY = 0.25f;
    static constexpr float LABEL_HIDE_DELAY = 0.1f;
    // How long the label says the truck is away after a refused drop on the bay.
    static constexpr float VEHICLE_AWAY_SHOWN = 2.0f;

    // Scene settings.
    engine::Template _pfbAnimalButton;
    engine::Ref<engine::UiRect> _receptionLocation, _examinationLocation, _surgeryLocation, _recoveryLocation,
        _vehicleLocation;
    engine::Ref<engine::SceneObject> _dragDropLocation;
    engine::Ref<engine::Text> _txtDragDropLocation;
    engine::Ref<engine::Text> _txtPlayerFood, _txtPlayerWater, _goldText;
    engine::Ref<engine::SceneObject> _mapNotificationIcon;
    // Has the boolean "Open".
    engine::Ref<engine::Animator> _settingsPanel;
    engine::Ref<engine::Toggle> _soundToggle, _musicToggle;
    engine::Template _buyCoinsPopup;
    engine::Ref<engine::SceneObject> _buyCoinsPopupParentTransform;
    engine::Ref<engine::SceneObject> _container3DAnimals;
    // Index 0 reception, 1 examination, 2 surgery, 3 recovery.
    std::vector<engine::Ref<engine::Transform>> _locationsAnimal3D;
    // Shown on the room that takes the next drop (by AnimalLocation value).
    std::map<AnimalLocation, engine::Ref<engine::SceneObject>> _roomHighlights;
    // Several animals in one room: cards step along rows, figures stand side by side.
    engine::Vector2 CardSlotStep{0, 0};
    int CardsPerRow = 3;
    engine::Vector2 CardRowStep{0, 0};
    float FigureSlotStep = 0.0f;

    // Location queries.
    static AnimalLocation GetCurrentRescueCentreLocation(int32_t animalState);
    static AnimalLocation GetNextRescueCentreLocation(int32_t animalState);
    static bool CheckDropLocationProgression(int32_t animalState, AnimalLocation location);
    // Whether the room takes a card now: the vehicle bay only while the vehicle is free.
    static bool IsOpen(AnimalLocation location);
    static std::string GetLocationText(AnimalLocation location);
    engine::Vector3 GetRescueCentreLocationPosition(AnimalLocation location) const;
    engine::Vector3 GetLocationPosition(AnimalStatus status) const;

    void SetLocationText(const std::string& text);
    void UpdateAnimal3D(const std::shared_ptr<AnimalData>& animal, AnimalLocation location);
    void GoToMergeGame(int32_t animalId);

    // Button handlers.
    void OnGoToMap();
    void OnGoToMatch3Game();
    void OnGoToMergeGame();
    void OnSettingsToggle(bool isOn);
    void OnSoundToggle();
    void OnMusicToggle();
    void OnCreateNewAnimal();
    void OnCoinButtonPressed();
    void OnShopButtonPressed();

    // The rebuild, also run with no event.
    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    void Rebuild();

    // For the dump and tests.
    const std::map<int32_t, engine::Ref<AnimalButtonDragable>>& Cards() const { return _animals; }
    Animal3DController* Figure(int32_t animalId) const;
    size_t FigureCount() const { return _animals3D.size(); }
    // The room the next drag should go to: the next room of the first animal
    // whose card can be dragged now; Null when none can.
    AnimalLocation NextDropLocation() const;
    std::string LocationLabel() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RunRebuild(const AnimalStatusUpdated* e);
    void OnRcDragAnimalEvent(const RcDragAnimalEvent& e);
    void OnRcDragNewLocationEvent(const RcDragNewLocationEvent& e);
    void OnRcDroppedAnimalEvent(const RcDroppedAnimalEvent& e);
    void OnRcRecovery1SecEvent(const RcRecovery1SecEvent& e);
    void OnNewAnimalCreated(const NewAnimalCreated& e);
    void OnPlayerGoldUpdated(const PlayerGoldUpdated& e);
    void DropAnimalDelayed(std::shared_ptr<AnimalData> animal, AnimalLocation location);
    engine::Routine UpdateGoldRoutine(int32_t addedAmount, int64_t change);
    void RefreshNotification();
    void RefreshFoodAndWater();
    void SetHanging(const std::shared_ptr<AnimalData>& animal, bool hanging);
    engine::UiRect* Marker(AnimalLocation location) const;
    // How many animals before this one in the list share its room.
    int SlotOf(const AnimalData& animal, AnimalLocation location) const;

    std::map<int32_t, engine::Ref<AnimalButtonDragable>> _animals;
    engine::Ref<engine::SceneObject> _containerAnimalIcons;
    engine::Ref<engine::SceneObject> _buyCoinsPopupReference;
    std::map<int32_t, engine::Ref<Animal3DController>> _animals3D;
    engine::RoutineHandle _labelHide;
    AnimalLocation _highlighted = AnimalLocation::NumLocations;
};

} // namespace wildmend
