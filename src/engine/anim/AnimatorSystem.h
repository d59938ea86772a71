#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

// Evaluates every awake animator in OnAnimate, in the order they woke.
class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem* Current();

    void Register(Animator* animator);
    void OnAnimate() override;
    void OnShutdown() override { _animators.clear(); }

private:
    std::vector<Ref<Animator>> _animators;
};

} // namespace engine
