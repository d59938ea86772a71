#include "flow/OpenUrlButton.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/platform/UrlLauncher.h"

namespace wildmend {

void OpenUrlButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("OpenUrlButton: no button on '" + GetSceneObject().Name + "'");
        return;
    }
    // The button may outlive this component (either can be removed on its own).
    engine::Ref<OpenUrlButton> self(this);
    button->OnClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void OpenUrlButton::OnClick() {
    engine::UrlLauncher::Open(url);
}

} // namespace wildmend
