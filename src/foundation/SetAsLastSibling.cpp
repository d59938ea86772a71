/*
 * Moves the object to the end of its parent's children only when it is not there already, so the
 * log stays quiet otherwise.
 */
#include "foundation/SetAsLastSibling.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace wildmend {

void SetAsLastSibling::Update() {
    engine::SceneObject& self = GetSceneObject();
    engine::SceneObject* parent = self.Parent();
    if (!parent || self.SiblingIndex() == parent->ChildCount() - 1) return;
    engine::Log::Info("Moving " + self.Name + " to be the last sibling of " + parent->Name);
    self.SetAsLastSibling();
}

} // namespace wildmend
