#include "flow/RestartButton.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "persistence/UserProgress.h"

namespace wildmend {

void RestartButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("RestartButton: no button on '" + GetSceneObject().Name + "'");
        return;
    }
    engine::Ref<RestartButton> self(this);
    button->OnClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

// NOTE: the screen is reloaded through the game's own change of screen (behind
// the fade, the new copy loaded before the old one goes). A full reload of the
// active scene would unload the boot scene and its managers with it.
void RestartButton::OnClick() {
    UserProgress::Current().ClearState();
    if (!GameManager::Exists()) {
        engine::Log::Warning("RestartButton: no game manager to reload the screen");
        return;
    }
    auto& events = Events::Instance();
    switch (GameManager::Instance()->CurrentGameState()) {
    case GameManager::GameState::Map:
        events.Raise(std::make_shared<GoToMapEvent>());
        break;
    case GameManager::GameState::Match3Game:
        events.Raise(std::make_shared<GoToMatch3Event>());
        break;
    case GameManager::GameState::RescueClinic:
        events.Raise(std::make_shared<GoToRescueCentreEvent>());
        break;
    case GameManager::GameState::MergeGame:
        events.Raise(std::make_shared<GoToMergeGameEvent>());
        break;
    default:
        events.Raise(std::make_shared<GoToMainMenuEvent>());
        break;
    }
}

} // namespace wildmend
