#pragma once
// What the player is told of the save: that progress cannot be saved now (a
// full disk; it is kept and saved once there is room), that it cannot be saved
// this run (a folder that cannot be written), or that the save folder was
// made again. Each is said once, as it happens, in the game's message popup,
// when no change of screen or other dialog is under way. While commits fail
// the store retries now and then, so the changes are written once there is
// room even if the player changes nothing.
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/prefs/Prefs.h"

namespace wildmend {

class SaveNotice : public engine::EngineSystem {
public:
    static constexpr double RETRY_SECONDS = 2.0;

    struct Words {
        std::string Title;
        std::string Message;
        std::string Button;
    };
    static Words WordsFor(engine::Prefs::Notice notice);

    void OnFrameEnd() override;

    int Shown() const { return _shown; }

private:
    std::optional<engine::Prefs::Notice> _waiting;
    double _sinceRetry = 0;
    int _shown = 0;
};

} // namespace wildmend
