/*
 * Steps the registered animators on each OnAnimate call, with scaled or real frame time as each
 * one asks, and drops entries whose animator is gone.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem* AnimatorSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<AnimatorSystem>() : nullptr;
}

// Entries are not checked for duplicates: an animator registered twice would be stepped twice a
// frame.
void AnimatorSystem::Register(Animator* animator) {
    if (animator) _animators.emplace_back(animator);
}

void AnimatorSystem::OnAnimate() {
    // Index walk: state entry actions may wake new animators, which join next frame.
    const size_t count = _animators.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (!animator) {
            anyDead = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled()) continue;
        animator->Evaluate(animator->UnscaledTime() ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    // Erasing waits until the walk is over, since it shifts the indices.
    if (anyDead)
        _animators.erase(std::remove_if(_animators.begin(), _animators.end(), [](auto& a) { return !a; }),
                         _animators.end());
}

} // namespace engine
