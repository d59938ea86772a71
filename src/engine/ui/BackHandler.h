#pragma once
// Answers the back key (Escape on a desktop, the phone's back key). Each press
// reaches one handler: the top-most active one in drawing order (canvases by
// sort order, later in the hierarchy on top), so an open popup answers before
// the screen under it, and a popup on a popup before both. A handler taps its
// target as a finger would (nothing happens while the target cannot be
// pressed, so a closing popup swallows the press) or, without a target, runs
// its action; with neither it swallows the press (a cover over the screen).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

class BackHandler : public Component {
public:
    // Clicked (a button's or a toggle's click) when back reaches this handler.
    Ref<SceneObject> Target;
    // Run when there is no target.
    std::function<void()> Action;

    void HandleBack();

    // The handler a press of back would reach now, or null.
    static BackHandler* Topmost();
};

} // namespace engine
