#pragma once
// The options panel's "Larger text" and "Reduced motion" switches. Each is kept
// in the preference store (1 on, 0 off) and handed to the engine at once, so
// the screen on show changes with it; ApplySaved hands the kept ones to the
// engine at start-up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace wildmend {

class AccessibilityToggles : public engine::Component {
public:
    static constexpr const char* LARGER_TEXT_KEY = "LargerText";
    static constexpr const char* REDUCED_MOTION_KEY = "ReducedMotion";

    // Scene settings, read when the component is created.
    engine::Ref<engine::Toggle> LargerTextToggle;
    engine::Ref<engine::Toggle> ReducedMotionToggle;

    static void ApplySaved();
    static bool LargerText();
    static bool ReducedMotion();
    static void SetLargerText(bool on);
    static void SetReducedMotion(bool on);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _largerTextSubscription = 0;
    int _reducedMotionSubscription = 0;
};

} // namespace wildmend
