/*
 * Destroys the whole scene object, not just this component, when closed.
 */
#include "foundation/DestroyOnClose.h"

#include "engine/core/SceneObject.h"

namespace wildmend {

void DestroyOnClose::OnClose() {
    engine::Destroy(&GetSceneObject());
}

} // namespace wildmend
