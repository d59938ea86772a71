#pragma once
#include "engine/core/EngineSystem.h"

namespace wildmend {

// Going away (the background, a hidden window) may be the last the game hears
// before the platform kills it: the game's record is committed then.
class AwayCommit : public engine::EngineSystem {
public:
    void OnApplicationPause(bool paused) override;
    int Commits() const { return _commits; }

private:
    int _commits = 0;
};

} // namespace wildmend
