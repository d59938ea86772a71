#pragma once
// The options panel's "Larger text", "Reduced motion" and "Assist" switches.
// Each is kept in the preference store (1 on, 0 off); the first two are handed
// to the engine at once, so the screen on show changes with them, and
// ApplySaved hands the kept ones to the engine at start-up. The assist (a tap
// anywhere plays the suggested step) asks Assist() at each tap.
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
    static constexpr const char* ASSIST_KEY = "Assist";

    // Scene settings, read when the component is created.
    engine::Ref<engine::Toggle> LargerTextToggle;
    engine::Ref<engine::Toggle> ReducedMotionToggle;
    engine::Ref<engine::Toggle> AssistToggle;

    static void ApplySaved();
    static bool LargerText();
    static bool ReducedMotion();
    static bool Assist();
    static void SetLargerText(bool on);
    static void SetReducedMotion(bool on);
    static void SetAssist(bool on);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _largerTextSubscription = 0;
    int _reducedMotionSubscription = 0;
    int _assistSubscription = 0;
};

} // namespace wildmend
