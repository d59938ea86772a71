#pragma once
// Ready-made state machines for the game's common motions (see the look-and-feel
// notes: popups open with a quick scale-up and a small bounce and close faster).
#include <memory>
#include <string>

#include "engine/anim/AnimTrack.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorPresets {
public:
    static constexpr float POPUP_OPEN_SECONDS = 0.25f;
    static constexpr float POPUP_CLOSE_SECONDS = 0.15f;
    static constexpr float JUMP_SECONDS = 0.45f;

    // States "Hidden" (the default), "Opening", "Open", "Closing"; triggers "Open",
    // "Close" and "Cancel". content is activated when opening and deactivated at the
    // end of closing, and its UiGroup alpha fades; window (content when empty) scales.
    // NOTE: put the animator on an object that stays active (the popup's holder, not
    // content), or it cannot hear the next "Open".
    static std::shared_ptr<AnimatorController> Popup(AnimTarget content, AnimTarget window = {},
                                                     float openSeconds = POPUP_OPEN_SECONDS,
                                                     float closeSeconds = POPUP_CLOSE_SECONDS);

    // The same look driven by a boolean (true shows): states "Hidden", "Showing",
    // "Shown", "Hiding".
    static std::shared_ptr<AnimatorController> Toggle(std::string boolName, AnimTarget content,
                                                      AnimTarget window = {},
                                                      float openSeconds = POPUP_OPEN_SECONDS,
                                                      float closeSeconds = POPUP_CLOSE_SECONDS);

    // Top of the hop for a UI element: 40 reference units up (UI y points down).
    static constexpr Vector3 UI_JUMP_RISE{0, -40, 0};

    // States "Idle" and "Jump"; trigger "Jump" makes target squash, stretch as it rises
    // by rise (an offset in the target's own axes: UI_JUMP_RISE for a UiRect, a world
    // up such as (0, 0.3, 0) for a Transform), land and settle. A "Jump" during a jump
    // starts it again from the ground.
    static std::shared_ptr<AnimatorController> Jump(AnimTarget target = {}, Vector3 rise = UI_JUMP_RISE);
};

} // namespace engine
