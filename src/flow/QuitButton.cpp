#include "flow/QuitButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace wildmend {

void QuitButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("QuitButton: no button on '" + GetSceneObject().Name + "'");
        return;
    }
    // The button and this component share an object, so neither outlives the other.
    button->OnClick.AddListener([this] { OnClick(); });
}

void QuitButton::OnClick() {
    if (auto* engine = engine::Engine::Current()) engine->RequestQuit();
}

} // namespace wildmend
