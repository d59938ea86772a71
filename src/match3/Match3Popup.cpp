/*
 * Opens and closes a popup by switching its root on or off and scaling its window. _shown changes
 * at once while the tweens run on, so it, not the root's active state, tells whether the popup is
 * open.
 */
#include "match3/Match3Popup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "match3/Match3Sound.h"

namespace wildmend {

void Match3Popup::SetWindow(engine::SceneObject* window) {
    _window = window;
}

engine::UiRect* Match3Popup::WindowRect() const {
    engine::SceneObject* window = _window ? _window.Get() : &GetSceneObject();
    return window->GetComponent<engine::UiRect>();
}

void Match3Popup::Show() {
    // Runs before _shown changes, so an override can ask IsShown whether the popup was already
    // open.
    OnShow();
    const bool wasShown = _shown;
    _shown = true;
    GetSceneObject().SetActive(true);
    // A second Show refreshes through OnShow but repeats neither sound nor bounce.
    if (wasShown) return;
    PlayMatch3Sound(AudioIdentifier::PopupOpen);
    if (engine::UiRect* rect = WindowRect()) {
        engine::Tween::CancelAll(rect);
        engine::Tween::Scale(rect, engine::Vector3::one, OPEN_SECONDS)
            .SetFrom({0.6f, 0.6f, 1.0f})
            .SetEase(engine::Ease::OutBack);
    }
}

void Match3Popup::Hide() {
    if (!_shown) return;
    _shown = false;
    PlayMatch3Sound(AudioIdentifier::PopupClose);
    engine::UiRect* rect = WindowRect();
    if (!rect) {
        GetSceneObject().SetActive(false);
        return;
    }
    engine::Tween::CancelAll(rect);
    engine::Ref<Match3Popup> self(this);
    engine::Tween::Scale(rect, {0.8f, 0.8f, 1.0f}, CLOSE_SECONDS)
        .SetEase(engine::Ease::InSine)
        .SetOnComplete([self] {
            // A Show during the close keeps the popup.
            if (self && !self->_shown) self->GetSceneObject().SetActive(false);
        });
}

} // namespace wildmend
