#pragma once
#include "foundation/ComponentKOV.h"

namespace wildmend {

// The main menu's play button.
class PanelMainMenu : public ComponentKOV {
public:
    // Ignored after the first press until the panel is enabled again, so
    // presses during the change of screen start nothing more.
    void OnPlayGame();
    bool IsGameStarted() const { return _isGameStarted; }

protected:
    void OnEnable() override;

private:
    bool _isGameStarted = false;
};

} // namespace wildmend
