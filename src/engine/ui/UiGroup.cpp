/*
 * Combines the enabled groups on an object and its ancestors: alphas multiply, and a flag holds
 * only if it is set in each group visited. An object with no groups gets alpha 1 and true for both
 * flags.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Visits the enabled groups from object upwards until one ignores its parents.
template <class F> void ForEachGroup(const SceneObject* object, F&& visit) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* group : o->GetComponents<UiGroup>()) {
            if (!group->Enabled()) continue;
            visit(*group);
            stop = stop || group->IgnoreParentGroups;
        }
        // Checked after the object's whole list, so its other groups still count whatever their
        // order.
        if (stop) return;
    }
}

} // namespace

float UiGroup::EffectiveAlpha(const SceneObject* object) {
    float alpha = 1.0f;
    // A group at 0.5 inside one at 0.8 gives 0.4.
    ForEachGroup(object, [&](const UiGroup& g) { alpha *= g.Alpha; });
    return alpha;
}

bool UiGroup::IsInteractable(const SceneObject* object) {
    bool interactable = true;
    ForEachGroup(object, [&](const UiGroup& g) { interactable = interactable && g.Interactable; });
    return interactable;
}

bool UiGroup::IsBlockingRaycasts(const SceneObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const UiGroup& g) { blocks = blocks && g.BlocksRaycasts; });
    return blocks;
}

} // namespace engine
