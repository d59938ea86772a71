#pragma once
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Settings that hold for an object and everything below it. Groups above
// combine (alphas multiply, any false wins) up to a group that ignores its parents.
class UiGroup : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // Combined over the enabled groups at and above object (null: 1 / true).
    static float EffectiveAlpha(const SceneObject* object);
    static bool IsInteractable(const SceneObject* object);
    static bool IsBlockingRaycasts(const SceneObject* object);
};

} // namespace engine
