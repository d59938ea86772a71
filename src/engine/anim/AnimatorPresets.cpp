/*
 * Builds controllers for three common motions out of states, tracks and transitions. Popup and
 * Toggle share the four states of AddShowHideStates and differ in what drives them: triggers,
 * which need extra transitions to use up those that come at the wrong time, or a boolean, which is
 * simply tested in each resting state. Jump has two states of its own. Each call makes a new
 * controller, which the caller may still extend.
 */
#include "engine/anim/AnimatorPresets.h"

namespace engine {
namespace {

const Vector3 ONE{1, 1, 1};
const Vector3 NONE{0, 0, 0};

// The four looks shared by the popup and the toggle.
void AddShowHideStates(AnimatorController& c, const AnimTarget& content, const AnimTarget& window, float open,
                       float close, const char* hidden, const char* opening, const char* shown,
                       const char* closing) {
    // Added first, which makes it the default state: the first evaluation puts the content into
    // its hidden pose without playing a closing animation.
    c.AddState(hidden)
        .Add(AnimTrack::Activate(content, false, 0))
        .Add(AnimTrack::Scale(window, {{0, NONE}}))
        .Add(AnimTrack::Alpha(content, {{0, 0}}));
    // Up past full size, then settle back: the small bounce.
    c.AddState(opening)
        .Add(AnimTrack::Activate(content, true, 0))
        .Add(AnimTrack::Scale(
            window, {{0, NONE}, {open * 0.68f, ONE * 1.07f, Ease::OutCubic}, {open, ONE, Ease::InOutSine}}))
        .Add(AnimTrack::Alpha(content, {{0, 0}, {open * 0.5f, 1, Ease::OutQuad}}));
    // Repeats the last keys of the opening state, so the finished look is held here.
    c.AddState(shown)
        .Add(AnimTrack::Activate(content, true, 0))
        .Add(AnimTrack::Scale(window, {{0, ONE}}))
        .Add(AnimTrack::Alpha(content, {{0, 1}}));
    // Deactivation waits for the end of the state; at time 0 it would cut off the shrink and the
    // fade. The keys start from full size and alpha, also when opening was interrupted.
    c.AddState(closing)
        .Add(AnimTrack::Scale(window, {{0, ONE}, {close, NONE, Ease::InBack}}))
        .Add(AnimTrack::Alpha(content, {{0, 1}, {close, 0, Ease::InQuad}}))
        .Add(AnimTrack::Activate(content, false, AnimTrack::AT_END));
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorPresets::Popup(AnimTarget content, AnimTarget window,
                                                           float openSeconds, float closeSeconds) {
    // A target with neither a path nor an object counts as not given; content then both scales and
    // fades.
    if (window.Path.empty() && !window.ByObject) window = content;
    auto c = std::make_shared<AnimatorController>("Popup");
    c->AddTrigger("Open");
    c->AddTrigger("Close");
    c->AddTrigger("Cancel");
    // With the default 0.25 seconds the window peaks at 1.07 times its size at 0.17 and settles at
    // 0.25, while the alpha is full at 0.125.
    AddShowHideStates(*c, content, window, openSeconds, closeSeconds, "Hidden", "Opening", "Open", "Closing");
    c->AddTransition("Hidden", "Opening").WhenTrigger("Open");
    // "Close" and "Cancel" have a transition each, so either one alone closes the popup.
    c->AddTransition("Opening", "Closing").WhenTrigger("Close");
    c->AddTransition("Opening", "Closing").WhenTrigger("Cancel");
    c->AddTransition("Opening", "Open").AtExitTime();
    c->AddTransition("Open", "Closing").WhenTrigger("Close");
    c->AddTransition("Open", "Closing").WhenTrigger("Cancel");
    c->AddTransition("Closing", "Hidden").AtExitTime();
    // Triggers that mean nothing where they arrive are used up there; left pending
    // they would fire on the next opening. An "Open" while closing stays pending and
    // opens the popup again once it is hidden.
    c->AddTransition("Open", "Open").WhenTrigger("Open");
    // The keys of this state restate the pose it already holds, so going round to itself shows no
    // change.
    c->AddTransition("Hidden", "Hidden").WhenTrigger("Close");
    c->AddTransition("Hidden", "Hidden").WhenTrigger("Cancel");
    return c;
}

std::shared_ptr<AnimatorController> AnimatorPresets::Toggle(std::string boolName, AnimTarget content,
                                                            AnimTarget window, float openSeconds,
                                                            float closeSeconds) {
    if (window.Path.empty() && !window.ByObject) window = content;
    auto c = std::make_shared<AnimatorController>("Toggle " + boolName);
    // Starts as false, so the content stays hidden until the boolean is set.
    c->AddBool(boolName, false);
    AddShowHideStates(*c, content, window, openSeconds, closeSeconds, "Hidden", "Showing", "Shown", "Hiding");
    c->AddTransition("Hidden", "Showing").WhenBool(boolName, true);
    c->AddTransition("Showing", "Hiding").WhenBool(boolName, false);
    c->AddTransition("Showing", "Shown").AtExitTime();
    c->AddTransition("Shown", "Hiding").WhenBool(boolName, false);
    // There is no way straight back to "Showing": a boolean that turns true during hiding takes
    // effect from "Hidden", if it is still true by then.
    c->AddTransition("Hiding", "Hidden").AtExitTime();
    return c;
}

std::shared_ptr<AnimatorController> AnimatorPresets::Jump(AnimTarget target, Vector3 rise) {
    auto c = std::make_shared<AnimatorController>("Jump");
    c->AddTrigger("Jump");
    // Has no tracks, so nothing is animated on the target between jumps.
    c->AddState("Idle");
    // With 0.45 seconds the crouch is deepest at 0.081, the top is reached at 0.216 and the
    // landing squash at 0.3375. The offset stays zero until the crouch is done and is zero again
    // at the landing.
    const float T = JUMP_SECONDS;
    // Crouch (wide and low), spring up tall, squash on landing, settle.
    c->AddState("Jump")
        .Add(AnimTrack::Scale(target, {{0, ONE},
                                       {T * 0.18f, {1.15f, 0.85f, 1}, Ease::OutQuad},
                                       {T * 0.48f, {0.9f, 1.12f, 1}, Ease::OutQuad},
                                       {T * 0.75f, {1.1f, 0.9f, 1}, Ease::InQuad},
                                       {T, ONE, Ease::OutBack}}))
        .Add(AnimTrack::Offset(target, {{0, NONE},
                                        {T * 0.18f, NONE},
                                        {T * 0.48f, rise, Ease::OutQuad},
                                        {T * 0.75f, NONE, Ease::InQuad},
                                        {T, NONE}}));
    c->AddTransition("Idle", "Jump").WhenTrigger("Jump");
    // Without this, a trigger set during a jump would stay pending and start another one from
    // "Idle".
    c->AddTransition("Jump", "Jump").WhenTrigger("Jump");
    c->AddTransition("Jump", "Idle").AtExitTime();
    return c;
}

} // namespace engine
