/*
 * Keeps the choice only in the preferences: a click flips the stored value, then the mix and icon
 * are set from it. Start applies it too, so a saved choice takes effect without a click.
 */
#include "audio/SfxButton.h"

#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace wildmend {

bool SfxButton::IsOn() { return engine::Prefs::Current()->GetInt(KEY, 1) == 1; }

// Stores only; mix and icon follow at the next UpdateState.
void SfxButton::SetIsOn(bool on) { engine::Prefs::Current()->SetInt(KEY, on ? 1 : 0); }

void SfxButton::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<SfxButton> self(this);
        button->OnClick.AddListener([self] {
            if (self) self->ChangeState();
        });
    }
    UpdateState();
}

void SfxButton::UpdateState() {
    const State& state = IsOn() ? sfxOn : sfxOff;
    if (state.snapshot) state.snapshot->TransitionTo(0);
    if (icon) icon->SetSprite(state.sprite);
}

void SfxButton::ChangeState() {
    SetIsOn(!IsOn());
    UpdateState();
}

} // namespace wildmend
