/*
 * Ties a panel's content to its toggle by listening to the toggle and to the hide buttons. A hide
 * button only switches the toggle off, and the toggle's change then hides the content, so the two
 * stay in step.
 */
#include "flow/Panel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace wildmend {

void Panel::Awake() {
    if (auto* toggle = showToggle.Get())
        _toggleSubscription =
            toggle->OnValueChanged.AddListener([this](bool value) { OnOptionsToggleClick(value); });
    for (auto& button : hideButtons) {
        if (!button) continue;
        int id = button->OnClick.AddListener([this] {
            // Looked up at each click, since the toggle may be gone by then.
            if (auto* toggle = showToggle.Get()) toggle->SetIsOn(false);
        });
        // An id belongs to the button that issued it, so both are stored together for removal.
        _hideSubscriptions.push_back({button, id});
    }
}

void Panel::OnDestroy() {
    // The widgets may outlive the panel; a callback into a dead panel would be fatal.
    if (auto* toggle = showToggle.Get()) toggle->OnValueChanged.RemoveListener(_toggleSubscription);
    for (auto& subscription : _hideSubscriptions)
        if (auto* button = subscription.Target.Get()) button->OnClick.RemoveListener(subscription.Id);
    _hideSubscriptions.clear();
}

void Panel::OnOptionsToggleClick(bool value) {
    if (value)
        Show();
    else
        Hide();
}

void Panel::Show() {
    // Does nothing if the content is unset or already destroyed.
    if (auto* object = content.Get()) object->SetActive(true);
}

void Panel::Hide() {
    if (auto* object = content.Get()) object->SetActive(false);
}

} // namespace wildmend
