#pragma once
// The merge screen's settings: sound and music switches and the way out. The
// component sits on the popup's holder, which stays active; its animator
// ("Open" / "Close") shows and hides the content.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class SceneObject;
class Toggle;
} // namespace engine

namespace wildmend {

class PopupMergeSettings : public engine::Component {
public:
    static constexpr float CLOSE_SECONDS = 1.0f;

    // Scene settings.
    engine::Ref<engine::Toggle> _soundButton, _musicButton;
    engine::Ref<engine::Animator> _popupAnimation;
    engine::Ref<engine::SceneObject> content;
    // The exit confirmation, made under the popup's parent.
    engine::Template ExitGamePopup;

    bool IsShown() const;
    // The switches show the sound manager's state (without telling anyone).
    void UpdateButtons();
    void OnSettingsButtonPressed();
    void Close();
    void OnExitButtonPressed();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();

protected:
    void Start() override { UpdateButtons(); }

private:
    bool _closing = false;
};

} // namespace wildmend
