/*
 * Runs one animal's card from two sides, its status and the player's finger. UpdateButtonState
 * reads the status and from it sets the animator state, the input lock and the parent of the skip
 * button. While a room timer runs, Update refreshes the label and ring through UpdateTimer, until
 * the timer flag falls and control goes back to UpdateButtonState. A drag raises events for the
 * room under the finger, and the card's own bus listeners note the answers in flags. OnEndDrag
 * reads those flags, so the answers have to arrive before it runs.
 */
#include "rescue_centre/AnimalButtonDragable.h"

#include "animals/records/AnimalPicture.h"
#include <algorithm>
#include <string>

#include "audio/GuiSound.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "persistence/ClockManager.h"
#include "persistence/ResourceManager.h"
#include "rescue_centre/Dropable.h"
#include "rescue_centre/UiPlace.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

AnimalButtonDragable::AnimalButtonDragable() : _stateHash(engine::Animator::StringToHash("State")) {}

void AnimalButtonDragable::Awake() {
    Events::Instance().AddListener<RcResetAnimalPositionEvent>(this, &AnimalButtonDragable::OnRcResetAnimalPositionEvent, false);
    Events::Instance().AddListener<RcDroppedAnimalEvent>(this, &AnimalButtonDragable::OnRcDroppedAnimalEvent, false);
    _group = GetComponent<engine::UiGroup>();
    _dragResults.clear();
    _isAppQuiting = false;
    // The raycaster sits two levels above the card. Without one the hit list of a drag stays
    // empty, so the whole drag counts as off every room.
    engine::SceneObject* parent = GetSceneObject().Parent();
    engine::SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    _raycaster = grandparent ? grandparent->GetComponent<engine::UiRaycaster>() : nullptr;
}

void AnimalButtonDragable::OnDestroy() {
    // NOTE: a skip button moved out of the card would outlive it and press into
    // a card that is gone: it goes with the card.
    if (engine::SceneObject* skip = _skipButton.Get(); skip && !skip->IsChildOf(&GetSceneObject()))
        engine::Destroy(skip);
    // These removals mirror the two listeners added in Awake; a listener added there needs its
    // removal here.
    if (!_isAppQuiting) {
        Events::Instance().RemoveListener<RcResetAnimalPositionEvent>(this, &AnimalButtonDragable::OnRcResetAnimalPositionEvent);
        Events::Instance().RemoveListener<RcDroppedAnimalEvent>(this, &AnimalButtonDragable::OnRcDroppedAnimalEvent);
    }
    Dragable::OnDestroy();
}

void AnimalButtonDragable::SetAnimal(std::shared_ptr<AnimalData> animal) {
    _animal = std::move(animal);
    // A stable name per card: the button may leave the card while its timer runs.
    if (engine::SceneObject* skip = _skipButton.Get(); skip && _animal) skip->Name = "Skip_" + std::to_string(_animal->Id);
    UpdateButtonState();
}

// The point is remembered even when the card has no rect to move. OnEndDrag passes the remembered
// point back in to send the card home.
void AnimalButtonDragable::SetPosition(engine::Vector3 position) {
    _currentPosition = position;
    if (auto* rect = GetComponent<engine::UiRect>()) UiPlace::Put(*rect, position);
}

// The enum's number goes straight into the animator, so the values of ButtonState must match the
// states set up there.
void AnimalButtonDragable::SetState(ButtonState state) {
    _state = state;
    if (engine::Animator* animator = _animator.Get()) animator->SetInteger(_stateHash, static_cast<int>(state));
    // The looks: the timer shows only while a room works.
    if (engine::SceneObject* container = _containerTimer.Get())
        container->SetActive(state == ButtonState::WaitingArrival);
    // Only the alpha changes, so the tint of the face survives a change of state.
    if (engine::Image* face = _buttonImage.Get()) face->Color.a = state == ButtonState::WaitingRescue ? 0.0f : 1.0f;
}

void AnimalButtonDragable::CancelSkipMove() {
    if (_skipMove) StopRoutine(_skipMove);
    _skipMove = {};
}

// The canvas point is read before the change of parent and put back after it, so the button does
// not jump. Its distance from the card is kept for Update, which makes it follow the card. A
// button already under this parent keeps its old offset.
void AnimalButtonDragable::MoveSkipButton(engine::SceneObject* parent) {
    engine::SceneObject* skip = _skipButton.Get();
    if (!skip || !parent || skip->Parent() == parent) return;
    auto* rect = skip->GetComponent<engine::UiRect>();
    auto* own = GetComponent<engine::UiRect>();
    engine::Vector3 at = rect ? UiPlace::Of(*rect) : engine::Vector3::zero;
    skip->SetParent(parent);
    if (rect) UiPlace::Put(*rect, at);
    if (rect && own) _skipOffset = at - UiPlace::Of(*own);
}

void AnimalButtonDragable::UpdateButtonState() {
    _updateTimer = false;
    // NOTE: a state update always replaces the pending move of the skip button:
    // left running, it could move the button after the timer ended, out of a
    // card that is locked no more, or into a card already gone.
    CancelSkipMove();
    if (!_animal) return;
    UpdateAnimalIcon();
    switch (_animal->Status) {
    case AnimalStatus::InExamination:
    case AnimalStatus::InSurgery:
    case AnimalStatus::InRecovery:
        if (_animal->StatusTimerActive) {
            _updateTimer = true;
            SetState(ButtonState::WaitingArrival);
            // The card takes no input while the room works. The skip button has to stay usable, so
            // the delayed move below takes it out of the locked card to the card's parent.
            UpdateGroupState(false);
            _skipMove = StartRoutine(Helper::DelayThenComplete(SKIP_MOVE_DELAY, [this] {
                _skipMove = {};
                MoveSkipButton(GetSceneObject().Parent());
            }));
            UpdateTimer();
        } else {
            // The timer has ended, so the next one may be skipped once again.
            _skipUsed = false;
            if (engine::Image* face = _buttonImage.Get()) face->FillAmount = 1;
            SetState(ButtonState::ReadyForRescue);
            UpdateGroupState(true);
            // SetState has just switched this container off, so the button is hidden along with it
            // until the next timer.
            MoveSkipButton(_containerTimer.Get());
        }
        break;
    case AnimalStatus::InReception:
        SetState(ButtonState::WaitingRescue);
        break;
    case AnimalStatus::InShelter:
        SetState(ButtonState::ReadyForRescue);
        break;
    default:
        engine::DestroyImmediate(&GetSceneObject());
        break;
    }
}

// Stays at 0 between the end time and the moment the timer flag is cleared, never negative.
double AnimalButtonDragable::TimerLeft() const {
    if (!_animal || !_animal->StatusTimerActive) return 0;
    return std::max(0.0, ClockManager::TimeRemaining(_animal->StatusChangeTime).TotalSeconds());
}

void AnimalButtonDragable::UpdateTimer() {
    if (!_animal) return;
    // The flag ends the wait, not the clock. UpdateButtonState calls back here only while the flag
    // is set, so the two cannot call each other endlessly.
    if (!_animal->StatusTimerActive) {
        UpdateButtonState();
        return;
    }
    TimeSpan remaining = ClockManager::TimeRemaining(_animal->StatusChangeTime);
    // Past the end (the manager ends the timer at its next check) the label stays at 0:00.
    if (remaining.TotalSeconds() < 0) remaining = TimeSpan::FromSeconds(0);
    if (engine::Text* label = _timerText.Get()) label->SetText(ClockManager::FormatTimeLeft(remaining));
    if (engine::Image* face = _buttonImage.Get()) {
        float total = _animal->TimeToStatusChange;
        // The ring shows the share of time gone: with 60 s in total and 15 s left it is 1 - 15/60
        // = 0.75. A total of 0 gives a full ring instead of a division by zero, and the clamp
        // covers more time left than the total.
        face->FillAmount = total > 0 ? std::clamp(1.0f - static_cast<float>(remaining.TotalSeconds()) / total, 0.0f, 1.0f) : 1.0f;
    }
}

void AnimalButtonDragable::UpdateAnimalIcon() {
    if (engine::Image* icon = _animalIcon.Get(); icon && _animal)
        icon->SetSprite(engine::Sprite::Load(AnimalPictureName(_animal->Type, _animal->Status)));
}

void AnimalButtonDragable::UpdateGroupState(bool isEnabled) {
    if (engine::UiGroup* group = _group.Get()) {
        group->Interactable = isEnabled;
        group->BlocksRaycasts = isEnabled;
    }
}

bool AnimalButtonDragable::IsSkipShown() const {
    engine::SceneObject* skip = _skipButton.Get();
    return skip && skip->ActiveInHierarchy() && _state == ButtonState::WaitingArrival && !_skipUsed;
}

bool AnimalButtonDragable::IsSkipMovePending() const {
    return _skipMove.IsRunning();
}

void AnimalButtonDragable::OnSkipTimer() {
    // NOTE: a skip acts only while a room timer runs, and once per timer: a
    // press on a button left over from an ended timer charges nothing.
    if (!_animal || !_animal->StatusTimerActive || _skipUsed) return;
    AnimalStatus s = _animal->Status;
    if (s != AnimalStatus::InExamination && s != AnimalStatus::InSurgery && s != AnimalStatus::InRecovery) return;
    // Set before the coins are spent, so a second call during the spending stops at the check
    // above.
    _skipUsed = true;
    if (FakeShopManager::Exists()) FakeShopManager::Instance()->SendAnalyticsEvent("ClinicTimerSkippedWithCoins");
    if (SpendCoins)
        SpendCoins(SKIP_PRICE);
    else if (ResourceManager::Exists())
        ResourceManager::Instance()->DeductPlayerGold(SKIP_PRICE);
    // The skip moves the end time to now and leaves the timer flag alone. The card shows no time
    // left until the flag is cleared, and UpdateTimer then brings it to its ready state.
    _animal->StatusChangeTime = ClockManager::CurrentServerTime();
    // Update would switch the button on again in the next frame if _skipUsed were not set by now.
    if (engine::SceneObject* skip = _skipButton.Get()) skip->SetActive(false);
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    UpdateTimer();
}

void AnimalButtonDragable::Update() {
    if (_updateTimer) UpdateTimer();
    // The moved skip button keeps to the card.
    engine::SceneObject* skip = _skipButton.Get();
    if (skip && !skip->IsChildOf(&GetSceneObject()))
        if (auto* rect = skip->GetComponent<engine::UiRect>(); rect)
            if (auto* own = GetComponent<engine::UiRect>()) UiPlace::Put(*rect, UiPlace::Of(*own) + _skipOffset);
    // Brings the button back for a new timer after a skip had switched it off.
    if (skip && _state == ButtonState::WaitingArrival && !_skipUsed && !skip->ActiveSelf()) skip->SetActive(true);
}

// Statuses without a working room, such as InShelter, give Reception, and so does a card without
// an animal.
AnimalLocation AnimalButtonDragable::GetLocationFromStatus() const {
    if (!_animal) return AnimalLocation::Reception;
    switch (_animal->Status) {
    case AnimalStatus::InExamination:
        return AnimalLocation::Examination;
    case AnimalStatus::InSurgery:
        return AnimalLocation::Surgery;
    case AnimalStatus::InRecovery:
        return AnimalLocation::Recovery;
    default:
        return AnimalLocation::Reception;
    }
}

// The three flags describe a single drag, so what the last one left behind is cleared before
// anything can set them again.
void AnimalButtonDragable::OnBeginDrag(engine::PointerEventData& eventData) {
    _resetPositionOnEndDrag = false;
    _dragOffLocation = false;
    _dropSeen = false;
    if (engine::Image* face = _buttonImage.Get()) face->SetEnabled(false);
    Dragable::OnBeginDrag(eventData);
    PlayGuiSound(AudioIdentifier::ButtonTap03);
}

void AnimalButtonDragable::OnDrag(engine::PointerEventData& eventData) {
    Dragable::OnDrag(eventData);
    Events::Instance().Raise(std::make_shared<RcDragAnimalEvent>(_animal, eventData.Position));
    _dragResults.clear();
    if (engine::UiRaycaster* raycaster = _raycaster.Get()) raycaster->Raycast(eventData.Position, _dragResults);
    // With nothing under the finger the Null room is reported on every move, while a real room
    // below is reported only when it changes.
    if (_dragResults.empty()) {
        _dragOffLocation = true;
        _currentDragLocation = AnimalLocation::Null;
        Events::Instance().Raise(std::make_shared<RcDragNewLocationEvent>(AnimalLocation::Null));
        return;
    }
    // The first hit that carries a zone decides and the rest are ignored. If there are hits but no
    // zone among them, the location and the off-room flag keep their values from earlier moves,
    // which is why OnEndDrag also looks at _dropSeen.
    for (const auto& hit : _dragResults) {
        engine::SceneObject* object = hit.Object.Get();
        Dropable* zone = object ? object->GetComponent<Dropable>() : nullptr;
        if (!zone) continue;
        _dragOffLocation = false;
        if (zone->Location() != _currentDragLocation) {
            _currentDragLocation = zone->Location();
            Events::Instance().Raise(std::make_shared<RcDragNewLocationEvent>(_currentDragLocation));
        }
        break;
    }
}

void AnimalButtonDragable::OnEndDrag(engine::PointerEventData& eventData) {
    // NOTE: a release over something that is no zone (another card, a counter)
    // is answered like a release off every room: the card goes home, where it
    // would otherwise be left lying until the next state change.
    if (_dragOffLocation || !_dropSeen) {
        _resetPositionOnEndDrag = true;
        // This card listens to the event as well, so it may set its own _dropSeen; the flag has
        // been read by now and is cleared when the next drag begins.
        Events::Instance().Raise(std::make_shared<RcDroppedAnimalEvent>(_animal, AnimalLocation::Null));
    }
    _currentDragLocation = AnimalLocation::Null;
    if (engine::Image* face = _buttonImage.Get()) face->SetEnabled(true);
    Dragable::OnEndDrag(eventData);
    PlayGuiSound(AudioIdentifier::ButtonTap02);
    // Has to follow Dragable::OnEndDrag, which moves the element to the release point and would
    // undo an earlier return home.
    if (_resetPositionOnEndDrag) SetPosition(_currentPosition);
}

// Only leaves a note for OnEndDrag, since the base class has yet to place the card. Outside a drag
// it has no effect, because OnBeginDrag clears the flag.
void AnimalButtonDragable::OnRcResetAnimalPositionEvent(const RcResetAnimalPositionEvent& e) {
    if (_animal && e.AnimalId == _animal->Id) _resetPositionOnEndDrag = true;
}

// Compares the pointers, not the Ids: the event must carry the very AnimalData object this card
// holds.
void AnimalButtonDragable::OnRcDroppedAnimalEvent(const RcDroppedAnimalEvent& e) {
    if (_animal && e.Animal == _animal) _dropSeen = true;
}

} // namespace wildmend
