#include "flow/QuitButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace wildmend {

void QuitButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("QuitButton: no button on '" + GetSceneObject().Name + "'");
        return;
    }
    // The button may outlive this component (either can be removed on its own).
    engine::Ref<QuitButton> self(this);
    button->OnClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void QuitButton::OnClick() {
    if (auto* engine = engine::Engine::Current()) engine->RequestQuit();
}

} // namespace wildmend
