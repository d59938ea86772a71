#include "flow/OpenUrlButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/platform/UrlLauncher.h"

namespace wildmend {

void OpenUrlButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("OpenUrlButton: no button on '" + GetSceneObject().Name + "'");
        return;
    }
    button->OnClick.AddListener([this] { OnClick(); });
}

void OpenUrlButton::OnClick() {
    engine::UrlLauncher::Open(url);
}

} // namespace wildmend
