/*
 * Shows one brick and turns pointer input into events, while coroutines animate it and pay its
 * coins. A press on an open brick starts a drag and a slide to the finger, drag events then move
 * it directly, and the release hands the board position to the listener. A press on a box opens it
 * instead. The landing, sliding and box order routines are each held by a handle, so a newer
 * action can stop the older one before both write the same position or order.
 */
#include "merge/BrickController.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "merge/CounterText.h"
#include "merge/MergePreset.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

// Clamping k keeps the result between a and b: from (0, 0) to (10, 20), k = 0.5 gives (5, 10) and
// k = 1.3 gives (10, 20).
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return a + (b - a) * k;
}

} // namespace

engine::UiRect* BrickController::Rect() const { return GetComponent<engine::UiRect>(); }

// AnchoredPosition counts y downwards, so y changes sign here and again in SetPosition; the two
// must stay mirrored. Without a rect the answer is (0, 0).
engine::Vector2 BrickController::Position() const {
    auto* rect = Rect();
    return rect ? engine::Vector2{rect->AnchoredPosition.x, -rect->AnchoredPosition.y} : engine::Vector2{};
}

void BrickController::SetPosition(engine::Vector2 position) {
    if (auto* rect = Rect()) rect->AnchoredPosition = {position.x, -position.y};
}

void BrickController::SetSize(float side) {
    if (auto* rect = Rect()) rect->SizeDelta = {side, side};
}

// Falls back to the current position when there is no parent rectangle or the point can't be
// converted, so a failed lookup leaves a dragged brick where it is.
engine::Vector2 BrickController::ScreenToBoard(engine::Vector2 screenPoint) const {
    auto* parent = GetSceneObject().Parent();
    auto* board = parent ? parent->GetComponent<engine::UiRect>() : nullptr;
    engine::Vector2 local;
    if (!board || !board->ScreenPointToLocalPoint(screenPoint, local)) return Position();
    // The board's pivot is its centre, so its local point is the board position (y flipped).
    return {local.x, -local.y};
}

void BrickController::OnEnable() { _cachedPosition = Position(); }

void BrickController::Fire(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

// Going back to the idle order only records the number; the brick stays last among its siblings
// until another one is raised.
void BrickController::SetIconSortingOrder(int order) {
    _iconSortingOrder = order;
    // Drawing follows sibling order: the held brick goes over its neighbours.
    if (order == selectedSortingOrder) GetSceneObject().SetAsLastSibling();
}

void BrickController::SetOpen(bool open) {
    _open = open;
    // The handle is the guard against a second coin routine. While the brick is inactive nothing
    // is started and the handle stays empty, so a later call with open true tries again.
    if (open && !_getCoins) {
        Fire(animation.Get(), "Open");
        if (IsActiveAndEnabled()) _getCoins = StartRoutine(GetCoins());
    }
}

// Level, type and open state are set before the pictures, because the shorter overload reads _open
// and _type. The current position is cached too, so place the brick before calling this.
void BrickController::SetBrick(const MergePreset& preset, int32_t level, BrickType type, bool open) {
    _level = level;
    _cachedPosition = Position();
    _type = type;
    SetOpen(open);
    SetBrick(preset);
}

void BrickController::SetBrick(const MergePreset& preset) {
    if (iconImage) {
        iconImage->SetSprite(preset.Icon);
        iconImage->GetSceneObject().SetActive(_open);
    }
    if (boxImage) {
        boxImage->GetSceneObject().SetActive(!_open);
        // Every type but Default gets the random box picture, rewarded bricks included.
        if (!_open) boxImage->SetSprite(_type != BrickType::Default ? randomBox : defaultBox);
    }
}

// The level is raised here and not taken from the preset, so the caller must pass the preset of
// the level after the current one.
void BrickController::LevelUp(const MergePreset& preset) {
    ++_level;
    Fire(animation.Get(), "Merge");
    SetBrick(preset);
    engine::Log::Debug("LEVEL UP + (" + std::to_string(_pointerUpPosition.x) + ", " +
                      std::to_string(_pointerUpPosition.y) + ")");
}

void BrickController::HighlightBrick(const BrickController* brick, bool active) {
    // The same test guards switching off, so a light goes out only when the call passes a brick of
    // this level again.
    if (!brick || brick == this || !_open || brick->Level() != _level) return;
    if (highlight) highlight->SetActive(active);
    _iconSortingOrder = idleSortingOrder;
}

void BrickController::DoLandingAnimation(engine::Vector2 startPosition, engine::Vector2 targetPosition) {
    // Must be set before the inactive case below, since IsLandingCheck does nothing without it.
    // Until it is cleared, presses are ignored.
    _landing = true;
    SetPosition(startPosition);
    Fire(animation.Get(), "Spawn");
    if (!IsActiveAndEnabled()) {
        IsLandingCheck();
        SetPosition(targetPosition);
        return;
    }
    _landingRoutine = StartRoutine(Landing(startPosition, targetPosition));
}

engine::Routine BrickController::Landing(engine::Vector2 start, engine::Vector2 target) {
    co_await engine::WaitForSeconds{FALL_DELAY};
    // The position is read again after the delay, so the fall begins where the brick is now even
    // if it was moved meanwhile.
    start = Position();
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime();
        // At 0.04 s a frame, t runs 0.04, 0.08, 0.12: two steps at 0.4 and 0.8 of the fall, then
        // the loop ends short of the target and the line after it sets the exact place.
        if (t >= FALL_SECONDS || !_landing) break;
        SetPosition(Lerp(start, target, engine::Accessibility::MotionProgress(t / FALL_SECONDS)));
        co_await engine::NextFrame{};
    }
    _landing = false;
    SetPosition(target);
    Fire(animation.Get(), "Land");
    _boxOrderRoutine = StartRoutine(DelayedBoxOrder(1.0f));
}

engine::Routine BrickController::DelayedBoxOrder(float delay) {
    co_await engine::WaitForSeconds{delay};
    _boxSortingOrder = idleSortingOrder;
}

// Leaves the brick where it is; a caller that wants it at its target sets the position afterwards,
// as DoLandingAnimation does.
void BrickController::IsLandingCheck() {
    if (!_landing) return;
    _landing = false;
    // The pending fall and its delayed calls; an open brick's coins go on.
    StopRoutine(_landingRoutine);
    StopRoutine(_boxOrderRoutine);
    Fire(animation.Get(), "Land");
    if (IsActiveAndEnabled())
        _boxOrderRoutine = StartRoutine(DelayedBoxOrder(1.0f));
    else
        _boxSortingOrder = idleSortingOrder;
}

engine::Routine BrickController::LocalMove(engine::Vector2 target) {
    engine::Vector2 start = Position();
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime();
        // Tested before the division below, so a moveDuration of 0 jumps straight to the target
        // and never divides by zero.
        if (t >= moveDuration) break;
        SetPosition(Lerp(start, target, engine::Accessibility::MotionProgress(t / moveDuration)));
        co_await engine::NextFrame{};
    }
    SetPosition(target);
}

// Runs until it is stopped, paying once per round of 5.5 + 0.5 = 6 seconds.
engine::Routine BrickController::GetCoins() {
    engine::WaitForSeconds interval{COIN_INTERVAL};
    engine::WaitForSeconds afterBlink{COIN_AFTER_BLINK};
    while (true) {
        co_await interval;
        Fire(animation.Get(), "Blink");
        co_await afterBlink;
        // The level is read at each payout, so a merge counts from the next one: level 0 pays 1
        // coin, level 3 pays 4.
        const int32_t amount = _level + 1;
        auto& progress = UserProgress::Current();
        progress.SetCoins(progress.Coins() + amount);
        if (coinsCounter) coinsCounter->SetText("+" + CounterText::UpdateText(amount));
        Fire(coinAnimation.Get(), "Coin");
    }
}

// Opening a box leaves _canDrag as it was, false until the first press on an open brick, so the
// press that opens a box doesn't also drag it.
void BrickController::OnPointerDown(engine::PointerEventData& eventData) {
    if (_landing) return;
    if (_open) {
        _canDrag = true;
        _cachedPosition = Position();
        if (shadow) shadow->SetActive(true);
        engine::Ref<BrickController> self(this);
        PointerDown.Invoke(self);
        // The listener may have removed this brick, so no member is touched before this test.
        if (!self || IsDestroyRequested()) return;
        StopRoutine(_moveRoutine);
        _moveRoutine = StartRoutine(LocalMove(ScreenToBoard(eventData.Position)));
        SetIconSortingOrder(selectedSortingOrder);
        return;
    }
    // The pictures are switched by hand, because SetOpen leaves them alone.
    if (boxImage) boxImage->GetSceneObject().SetActive(false);
    if (iconImage) iconImage->GetSceneObject().SetActive(true);
    engine::Ref<BrickController> self(this);
    // Open before the opening is told: a listener saves the board then.
    SetOpen(true);
    OpenClick.Invoke(self);
    if (!self || IsDestroyRequested()) return;
    // Opening is told once per brick.
    OpenClick.RemoveAllListeners();
}

void BrickController::OnDrag(engine::PointerEventData& eventData) {
    if (!_canDrag) return;
    // A slide still running would go on writing its own positions each frame and pull the brick
    // away from the finger.
    StopRoutine(_moveRoutine);
    SetPosition(ScreenToBoard(eventData.Position));
}

void BrickController::OnPointerUp(engine::PointerEventData& eventData) {
    if (!_canDrag) return;
    _pointerUpPosition = eventData.Position;
    StopRoutine(_moveRoutine);
    engine::Ref<BrickController> self(this);
    // During this call the cached position is still the one from the press, so a listener can tell
    // where the drag began.
    PointerUp.Invoke(self, ScreenToBoard(eventData.Position));
    // NOTE: the handler may have merged this brick away; Destroy is deferred,
    // so this object still exists, but it must not act any more.
    if (!self || IsDestroyRequested()) return;
    // Read after the listener has run, so a position it gave the brick is the one kept.
    _cachedPosition = Position();
    SetIconSortingOrder(idleSortingOrder);
    if (shadow) shadow->SetActive(false);
}

} // namespace wildmend
