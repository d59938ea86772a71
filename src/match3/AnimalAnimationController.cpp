/*
 * Listens for collected goal items between Start and OnDestroy and turns each event into an
 * animator trigger.
 */
#include "match3/AnimalAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "foundation/Events.h"

namespace wildmend {

void AnimalAnimationController::Start() {
    _animator = GetSceneObject().GetComponent<engine::Animator>();
    Events::Instance().AddListener<GoalItemCollectedEvent>(this, &AnimalAnimationController::OnGoalItemCollected,
                                                           false);
    _registered = true;
}

void AnimalAnimationController::OnDestroy() {
    // The listener is removed only if Start added it, and the event hub is left alone while the
    // application quits.
    if (_registered && !_isAppQuiting)
        Events::Instance().RemoveListener<GoalItemCollectedEvent>(
            this, &AnimalAnimationController::OnGoalItemCollected);
}

void AnimalAnimationController::OnGoalItemCollected(const GoalItemCollectedEvent&) {
    if (_animator) _animator->SetTrigger("Jump");
}

} // namespace wildmend
