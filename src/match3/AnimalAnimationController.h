#pragma once
// Sits on the animal's picture while a puzzle is played and makes it jump
// (the trigger "Jump" of the animator on the same object) whenever a goal item
// is collected.
#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Animator;
}

namespace wildmend {

class AnimalAnimationController : public ComponentKOV {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGoalItemCollected(const GoalItemCollectedEvent& e);

    engine::Ref<engine::Animator> _animator;
    bool _registered = false;
};

} // namespace wildmend
