#pragma once
// The catalogue of game events. Fields the raiser does not set keep the
// defaults given here.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "foundation/Forward.h"
#include "foundation/GameEvent.h"

namespace wildmend {

// Screen fades (raised by the screen manager).

struct FadeInCompleteEvent : GameEvent {};
struct FadeOutCompleteEvent : GameEvent {};

// Screen changes.

struct GoToMainMenuEvent : GameEvent {};

struct GoToMapEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    GoToMapEvent() = default;
    explicit GoToMapEvent(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct GoToMatch3Event : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    GoToMatch3Event() = default;
    explicit GoToMatch3Event(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct GoToRescueCentreEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    GoToRescueCentreEvent() = default;
    explicit GoToRescueCentreEvent(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct GoToMergeGameEvent : GameEvent {
    int32_t AnimalId = 0;
    GoToMergeGameEvent() = default;
    explicit GoToMergeGameEvent(int32_t animalId) : AnimalId(animalId) {}
};

// Animals and resources.

struct NewAnimalCreated : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    NewAnimalCreated() = default;
    explicit NewAnimalCreated(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct AnimalStatusUpdated : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    AnimalStatusUpdated() = default;
    explicit AnimalStatusUpdated(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct PlayerGoldUpdated : GameEvent {
    // Negative for a deduction.
    int32_t AddedAmount = 0;
    // What the stored gold really moved by: less than a deduction that met 0.
    int64_t Change = 0;
    PlayerGoldUpdated() = default;
    explicit PlayerGoldUpdated(int32_t addedAmount) : AddedAmount(addedAmount), Change(addedAmount) {}
    PlayerGoldUpdated(int32_t addedAmount, int64_t change) : AddedAmount(addedAmount), Change(change) {}
};

// Map popups.

struct ShowRescuePopupEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    ShowRescuePopupEvent() = default;
    explicit ShowRescuePopupEvent(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct ShowRewardsPopupEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    ShowRewardsPopupEvent() = default;
    explicit ShowRewardsPopupEvent(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

// Goals of the merge puzzle and the tile-matching level.

struct PreGoalItemCollectedEvent : GameEvent {
    engine::Ref<BrickController> Brick;
    // The brick's grid cell.
    engine::Vector2Int Coords;
    PreGoalItemCollectedEvent() = default;
    PreGoalItemCollectedEvent(engine::Ref<BrickController> brick, engine::Vector2Int coords)
        : Brick(std::move(brick)), Coords(coords) {}
};

struct GoalItemCollectedEvent : GameEvent {
    // Empty (and Coords zero) when the tile-matching level raises it.
    engine::Ref<BrickController> Brick;
    engine::Vector2Int Coords;
    GoalItemCollectedEvent() = default;
    GoalItemCollectedEvent(engine::Ref<BrickController> brick, engine::Vector2Int coords)
        : Brick(std::move(brick)), Coords(coords) {}
};

struct MergeBrickEvent : GameEvent {
    // The brick that came out of the merge, its cell and its position.
    engine::Ref<BrickController> Brick;
    engine::Vector2Int Coords;
    engine::Vector2 Position;
    MergeBrickEvent() = default;
    MergeBrickEvent(engine::Ref<BrickController> brick, engine::Vector2Int coords, engine::Vector2 position)
        : Brick(std::move(brick)), Coords(coords), Position(position) {}
};

// Rescue centre.

struct RcResetAnimalPositionEvent : GameEvent {
    int32_t AnimalId = 0;
    RcResetAnimalPositionEvent() = default;
    explicit RcResetAnimalPositionEvent(int32_t animalId) : AnimalId(animalId) {}
};

struct RcReceptionEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    bool IsStartEvent = false;
    RcReceptionEvent() = default;
    RcReceptionEvent(std::shared_ptr<AnimalData> animal, bool isStartEvent)
        : Animal(std::move(animal)), IsStartEvent(isStartEvent) {}
};

struct RcExaminationEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    bool IsStartEvent = false;
    RcExaminationEvent() = default;
    RcExaminationEvent(std::shared_ptr<AnimalData> animal, bool isStartEvent)
        : Animal(std::move(animal)), IsStartEvent(isStartEvent) {}
};

struct RcSurgeryEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    bool IsStartEvent = false;
    RcSurgeryEvent() = default;
    RcSurgeryEvent(std::shared_ptr<AnimalData> animal, bool isStartEvent)
        : Animal(std::move(animal)), IsStartEvent(isStartEvent) {}
};

struct RcRecoveryEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    bool IsStartEvent = false;
    RcRecoveryEvent() = default;
    RcRecoveryEvent(std::shared_ptr<AnimalData> animal, bool isStartEvent)
        : Animal(std::move(animal)), IsStartEvent(isStartEvent) {}
};

// Once a second while an animal is in recovery.
struct RcRecovery1SecEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    RcRecovery1SecEvent() = default;
    explicit RcRecovery1SecEvent(std::shared_ptr<AnimalData> animal) : Animal(std::move(animal)) {}
};

struct RcRescueVehicleStartedEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    bool IsStartEvent = true;
    RcRescueVehicleStartedEvent() = default;
    explicit RcRescueVehicleStartedEvent(std::shared_ptr<AnimalData> animal, bool isStartEvent = true)
        : Animal(std::move(animal)), IsStartEvent(isStartEvent) {}
};

struct RcDragAnimalEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    // Pointer position.
    engine::Vector2 Position;
    RcDragAnimalEvent() = default;
    RcDragAnimalEvent(std::shared_ptr<AnimalData> animal, engine::Vector2 position)
        : Animal(std::move(animal)), Position(position) {}
};

// The drop zone under the pointer changed (Null when over none).
struct RcDragNewLocationEvent : GameEvent {
    // -1 is AnimalLocation::Null, written out as the enumeration is only declared here.
    AnimalLocation Location = static_cast<AnimalLocation>(-1);
    RcDragNewLocationEvent() = default;
    explicit RcDragNewLocationEvent(AnimalLocation location) : Location(location) {}
};

struct RcDroppedAnimalEvent : GameEvent {
    std::shared_ptr<AnimalData> Animal;
    // Null when released over no zone.
    // -1 is AnimalLocation::Null, written out as the enumeration is only declared here.
    AnimalLocation Location = static_cast<AnimalLocation>(-1);
    RcDroppedAnimalEvent() = default;
    RcDroppedAnimalEvent(std::shared_ptr<AnimalData> animal, AnimalLocation location)
        : Animal(std::move(animal)), Location(location) {}
};

} // namespace wildmend
