#pragma once
// The automatic player: plays the whole game from wherever it is through the
// same touch stream as a person's fingers. Whenever its last gesture is done
// and a short pause has passed, it looks at the game (the automation dump),
// asks the chooser of the screen shown for the next tap or drag, and plays it
// through the script runner. One log line per action; SummaryLine at the end.
#include <cstdint>
#include <random>

#include "app/autoplay/AutoPlayStats.h"
#include "app/autoplay/Choosers.h"
#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class ScriptRunner;
} // namespace engine

namespace wildmend {

class AutoPlayDriver : public engine::EngineSystem {
public:
    // Seconds of real time between two actions, so a person can follow.
    static constexpr double PAUSE = 0.6;
    // A drag takes visible time.
    static constexpr double DRAG_SECONDS = 0.4;
    // Between two looks while there is nothing to do.
    static constexpr double IDLE_LOOK = 0.5;
    // The same action chosen this many times in a row has done nothing: wait
    // longer before the next look.
    static constexpr int REPEATS_BEFORE_BACKING_OFF = 3;
    static constexpr double BACK_OFF = 5.0;

    AutoPlayDriver(engine::Engine& engine, uint64_t seed);

    const AutoPlayStats& Stats() const { return _stats; }
    // Takes a last look at the game and writes the summary line to the log.
    void LogSummary();

    void OnFrameBegin() override;

private:
    AutoPlayView Look() const;
    void Play(const AutoAction& action);

    engine::ScriptRunner& _runner;
    AutoPlayContext _context;
    AutoPlayStats _stats;
    std::string _lastAction;
    int _repeats = 0;
    bool _backingOff = false;
};

} // namespace wildmend
