/*
 * Links three option switches to the preference store and passes two of them on to the engine's
 * accessibility settings. The store is the single source of truth: the setters write to it, and
 * ApplySaved reads it back and hands the values to the engine. The component itself only fills in
 * the toggles and listens to them; everything else is static and works without an instance.
 */
#include "flow/AccessibilityToggles.h"

#include "audio/GuiSound.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"

namespace wildmend {

namespace {

// Both values are assigned outright, so applying them repeatedly does not build up the text scale.
void Apply(bool largerText, bool reducedMotion) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    engine::Accessibility& settings = engine->GetAccessibility();
    settings.TextScale = largerText ? engine::Accessibility::LARGER_TEXT_SCALE : 1.0f;
    settings.ReducedMotion = reducedMotion;
}

} // namespace

bool AccessibilityToggles::LargerText() {
    // A missing key reads as 0, so the switch starts off; only exactly 1 counts as on.
    return engine::Prefs::Current()->GetInt(LARGER_TEXT_KEY, 0) == 1;
}

bool AccessibilityToggles::ReducedMotion() {
    return engine::Prefs::Current()->GetInt(REDUCED_MOTION_KEY, 0) == 1;
}

bool AccessibilityToggles::Assist() {
    engine::Prefs* prefs = engine::Prefs::Current();
    // Without a preference store the assist counts as off.
    return prefs && prefs->GetInt(ASSIST_KEY, 0) == 1;
}

void AccessibilityToggles::ApplySaved() { Apply(LargerText(), ReducedMotion()); }

void AccessibilityToggles::SetLargerText(bool on) {
    // The write must come first, because ApplySaved takes its values from the store.
    engine::Prefs::Current()->SetInt(LARGER_TEXT_KEY, on ? 1 : 0);
    ApplySaved();
}

void AccessibilityToggles::SetReducedMotion(bool on) {
    engine::Prefs::Current()->SetInt(REDUCED_MOTION_KEY, on ? 1 : 0);
    ApplySaved();
}

// Nothing is handed to the engine here, since the assist is looked up when needed.
void AccessibilityToggles::SetAssist(bool on) { engine::Prefs::Current()->SetInt(ASSIST_KEY, on ? 1 : 0); }

void AccessibilityToggles::Awake() {
    if (auto* toggle = LargerTextToggle.Get()) {
        // The saved value is shown before the listener is added, so that setting it cannot play
        // the tap sound or write the preference again. The listeners below capture nothing and
        // call static setters only.
        toggle->SetIsOn(LargerText(), false);
        _largerTextSubscription = toggle->OnValueChanged.AddListener([](bool on) {
            PlayGuiSound(AudioIdentifier::ButtonTap01);
            SetLargerText(on);
        });
    }
    if (auto* toggle = ReducedMotionToggle.Get()) {
        toggle->SetIsOn(ReducedMotion(), false);
        _reducedMotionSubscription = toggle->OnValueChanged.AddListener([](bool on) {
            PlayGuiSound(AudioIdentifier::ButtonTap01);
            SetReducedMotion(on);
        });
    }
    if (auto* toggle = AssistToggle.Get()) {
        toggle->SetIsOn(Assist(), false);
        _assistSubscription = toggle->OnValueChanged.AddListener([](bool on) {
            PlayGuiSound(AudioIdentifier::ButtonTap01);
            SetAssist(on);
        });
    }
}

void AccessibilityToggles::OnDestroy() {
    if (auto* toggle = LargerTextToggle.Get()) toggle->OnValueChanged.RemoveListener(_largerTextSubscription);
    if (auto* toggle = ReducedMotionToggle.Get())
        toggle->OnValueChanged.RemoveListener(_reducedMotionSubscription);
    if (auto* toggle = AssistToggle.Get()) toggle->OnValueChanged.RemoveListener(_assistSubscription);
}

} // namespace wildmend
