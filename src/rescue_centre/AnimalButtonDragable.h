#pragma once
// The card of one animal in the rescue centre: its picture, its room timer
// with a ring that fills as the room works, the paid skip of that timer, and
// the drag that reports the room under the finger and the drop. Whether a drop
// is legal is the panel's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "animals/records/AnimalData.h"
#include "animals/records/AnimalLocation.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/GameEvents.h"
#include "rescue_centre/Dragable.h"

namespace engine {
class Animator;
class Image;
class Text;
class UiGroup;
class UiRaycaster;
} // namespace engine

namespace wildmend {

class AnimalButtonDragable : public Dragable {
public:
    // The values of the card's "State".
    enum class ButtonState : int32_t { WaitingRescue = 0, WaitingArrival = 1, ReadyForRescue = 2 };

    static constexpr int32_t SKIP_PRICE = 100;
    static constexpr float SKIP_MOVE_DELAY = 0.1f;

    // Scene settings (the card template).
    // The face: its radial fill shows the room timer's progress.
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _animalIcon;
    // Holds the label and, while the card is ready, the skip button.
    engine::Ref<engine::SceneObject> _containerTimer;
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::SceneObject> _skipButton;
    // Spends the skip's coins; the screen wires it to the coin service.
    // Without it the gold is deducted from the player's resources directly.
    std::function<void(int32_t)> SpendCoins;

    AnimalButtonDragable();

    const std::shared_ptr<AnimalData>& Animal() const { return _animal; }
    void SetAnimal(std::shared_ptr<AnimalData> animal);
    // Moves the card to the canvas point and remembers it as its home.
    void SetPosition(engine::Vector3 position);
    engine::Vector3 HomePosition() const { return _currentPosition; }

    void UpdateButtonState();
    void UpdateTimer();
    void UpdateAnimalIcon();
    void UpdateGroupState(bool isEnabled);
    void OnSkipTimer();
    AnimalLocation GetLocationFromStatus() const;

    ButtonState State() const { return _state; }
    // The skip button can be pressed now.
    bool IsSkipShown() const;
    // The 0.1 s move of the skip button out of the card is waiting.
    bool IsSkipMovePending() const;
    // Seconds left of the room timer (0 when none runs).
    double TimerLeft() const;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _isAppQuiting = true; }

private:
    void OnRcResetAnimalPositionEvent(const RcResetAnimalPositionEvent& e);
    void OnRcDroppedAnimalEvent(const RcDroppedAnimalEvent& e);
    void SetState(ButtonState state);
    void MoveSkipButton(engine::SceneObject* parent);
    void CancelSkipMove();

    engine::Ref<engine::UiGroup> _group;
    engine::Ref<engine::UiRaycaster> _raycaster;
    std::vector<engine::RaycastResult> _dragResults;
    AnimalLocation _currentDragLocation = AnimalLocation::Null;
    int _stateHash = 0;
    bool _updateTimer = false;
    std::shared_ptr<AnimalData> _animal;
    engine::Vector3 _currentPosition;
    bool _resetPositionOnEndDrag = false;
    bool _dragOffLocation = false;
    // A zone answered this drag's release.
    bool _dropSeen = false;
    ButtonState _state = ButtonState::WaitingRescue;
    engine::RoutineHandle _skipMove;
    // The running timer was skipped already: a second press charges nothing.
    bool _skipUsed = false;
    // Where the skip button sits from the card's pivot, in canvas units.
    engine::Vector3 _skipOffset;
    bool _isAppQuiting = false;
};

} // namespace wildmend
