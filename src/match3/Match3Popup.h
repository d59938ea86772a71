#pragma once
// Base of the level's popups. The component sits on the popup's root (the veil
// and the window), which is inactive while the popup is hidden. Opening scales
// the window up with a small bounce; closing is quicker.
#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class SceneObject;
class UiRect;
} // namespace engine

namespace wildmend {

class Match3Popup : public ComponentKOV {
public:
    static constexpr float OPEN_SECONDS = 0.25f;
    static constexpr float CLOSE_SECONDS = 0.12f;

    // The window that scales; the root itself when never set.
    void SetWindow(engine::SceneObject* window);

    void Show();
    void Hide();
    // True from Show until Hide (the root stays active through the close).
    bool IsShown() const { return _shown; }

protected:
    // Before the root is activated by Show.
    virtual void OnShow() {}

private:
    engine::UiRect* WindowRect() const;

    engine::Ref<engine::SceneObject> _window;
    bool _shown = false;
};

} // namespace wildmend
