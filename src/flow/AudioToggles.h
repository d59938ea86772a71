#pragma once
// The options panel's sound and music switches: they show the sound manager's
// audio state when the panel is built and set it through GuiManager when flipped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace wildmend {

class AudioToggles : public engine::Component {
public:
    // Scene settings, read when the component is created.
    engine::Ref<engine::Toggle> SoundToggle;
    engine::Ref<engine::Toggle> MusicToggle;

    // Sends the two switches to GuiManager.UpdateAudioState.
    void OnToggleChanged();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _soundSubscription = 0;
    int _musicSubscription = 0;
};

} // namespace wildmend
