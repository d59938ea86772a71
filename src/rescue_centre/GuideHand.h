#pragma once
// The drawn hand that shows a gesture: it appears at a point, presses, swings
// along a bent path to a second point (or stays, for a tap), lets go and glides
// back, over and over until stopped, or a set number of times after which it
// rests on the first point, shown and unpressed, so a still screen stays still. The rescue centre's first-time hand and
// the assist's hand on every screen are this hand.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class GuideHand : public ComponentKOV {
public:
    static constexpr float SWEEP_SECONDS = 1.5f;
    static constexpr float RETURN_SECONDS = 0.25f;

    // Scene settings.
    engine::Ref<engine::Image> _clickImage;
    engine::Ref<engine::Image> _handImage;

    // From one canvas point (UiPlace) to another, after delay seconds; times
    // gestures before resting (0: until stopped).
    void ShowGesture(engine::Vector3 from, engine::Vector3 to, float delay, int times = 0);
    // The same between screen points (pixels); equal points show a tap.
    void ShowGestureOnScreen(engine::Vector2 from, engine::Vector2 to, float delay, int times = 0);
    // The gesture on show goes on between new screen points (its target moved with the view).
    void MoveGestureOnScreen(engine::Vector2 from, engine::Vector2 to);
    void Stop();

    bool IsShowing() const;
    // A gesture is on show or waits for its delay.
    bool HasGesture() const { return static_cast<bool>(_gesture); }
    bool IsPressed() const;
    // Where the sweep is at fraction e (0..1, eased) from `from` to `to`: the
    // bend's direction turns into the straight one while its length grows.
    static engine::Vector3 SweepPoint(engine::Vector3 from, engine::Vector3 to, float e);
    static float EaseInOutCubic(float x);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DragRoutine(float delay, int times);
    void Place(engine::Vector3 point);

    engine::RoutineHandle _gesture;
    engine::Ref<engine::UiRect> _handRect;
    engine::Vector3 _from;
    engine::Vector3 _to;
};

} // namespace wildmend
