/*
 * Starts polling the object's particle emitter when enabled, and deactivates or destroys the
 * object at the first half-second check that finds nothing alive.
 */
#include "merge/AutoDestructVFX.h"

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEmitter.h"

namespace wildmend {

void AutoDestructVFX::OnEnable() { StartRoutine(CheckIfAlive()); }

engine::Routine AutoDestructVFX::CheckIfAlive() {
    if (!GetComponent<engine::ParticleEmitter>()) co_return;
    engine::WaitForSeconds wait{CHECK_SECONDS};
    while (true) {
        co_await wait;
        // Looked up anew after each wait, as the component may be gone by then; a missing emitter
        // counts as finished.
        auto* system = GetComponent<engine::ParticleEmitter>();
        if (system && system->IsAlive(true)) continue;
        if (OnlyDeactivate)
            GetSceneObject().SetActive(false);
        else
            engine::Destroy(&GetSceneObject());
        co_return;
    }
}

} // namespace wildmend
