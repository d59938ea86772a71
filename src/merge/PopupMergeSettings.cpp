/*
 * Opens and closes the settings content and passes sound and music changes to the GUI manager.
 * Closing takes CLOSE_SECONDS, during which _closing is set and IsShown is already false although
 * the content is still active. That lets the settings button reopen a popup that is on its way
 * out.
 */
#include "merge/PopupMergeSettings.h"

#include "audio/AudioManager.h"
#include "audio/GuiSound.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "flow/GuiManager.h"
#include "foundation/Helper.h"

namespace wildmend {

bool PopupMergeSettings::IsShown() const { return content && content->ActiveSelf() && !_closing; }

void PopupMergeSettings::UpdateButtons() {
    if (!AudioManager::Exists()) return;
    AudioManager* audio = AudioManager::Instance();
    // Passing false keeps the switch from notifying, so showing the state is not mistaken for a
    // press.
    if (_soundButton) _soundButton->SetIsOn(audio->IsSoundEnabled(), false);
    if (_musicButton) _musicButton->SetIsOn(audio->IsMusicEnabled(), false);
}

void PopupMergeSettings::OnSettingsButtonPressed() {
    if (IsShown()) {
        PlayGuiSound(AudioIdentifier::ButtonTap03);
        Close();
        return;
    }
    PlayGuiSound(AudioIdentifier::ButtonTap02);
    // Cancels the hide still pending from a Close, which would otherwise switch off the reopened
    // content. The cancelled callback can no longer reset _closing, so that is done here.
    StopAllRoutines();
    _closing = false;
    if (_popupAnimation)
        _popupAnimation->SetTrigger("Open");
    else if (content)
        content->SetActive(true);
    PlayGuiSound(AudioIdentifier::PopupOpen);
}

void PopupMergeSettings::Close() {
    // A second call during the closing time is ignored, so one closing plays one sound and starts
    // one timer.
    if (!content || !content->ActiveSelf() || _closing) return;
    _closing = true;
    if (_popupAnimation) _popupAnimation->SetTrigger("Close");
    PlayGuiSound(AudioIdentifier::PopupClose);
    engine::Ref<PopupMergeSettings> self(this);
    StartRoutine(Helper::DelayThenComplete(CLOSE_SECONDS, [self] {
        if (!self) return;
        self->_closing = false;
        if (self->content) self->content->SetActive(false);
    }));
}

void PopupMergeSettings::OnExitButtonPressed() {
    PlayGuiSound(AudioIdentifier::ButtonTap02);
    Close();
    if (ExitGamePopup && GetSceneObject().Parent()) ExitGamePopup.Instantiate(GetSceneObject().Parent());
}

void PopupMergeSettings::OnSoundButtonPressed() {
    if (!AudioManager::Exists()) return;
    AudioManager* audio = AudioManager::Instance();
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // The update takes both states at once: the sound is inverted and the music is passed on as it
    // is. Without a GUI manager only the tap is heard.
    if (GuiManager::Exists()) GuiManager::Instance()->UpdateAudioState(!audio->IsSoundEnabled(), audio->IsMusicEnabled());
}

void PopupMergeSettings::OnMusicButtonPressed() {
    if (!AudioManager::Exists()) return;
    AudioManager* audio = AudioManager::Instance();
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->UpdateAudioState(audio->IsSoundEnabled(), !audio->IsMusicEnabled());
}

} // namespace wildmend
