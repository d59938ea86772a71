/*
 * Paces itself by the script runner's queue: a frame does nothing until the runner is idle, then
 * one look at the game leads to one decision. Each decision appends a gesture or a wait, which
 * keeps the runner busy until the next look. Play remembers its last log line to notice a choice
 * that keeps coming back, and slows down when it does.
 */
#include "app/autoplay/AutoPlayDriver.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace wildmend {

namespace {

engine::ScriptCommand Wait(double seconds) { return AutoAction::Wait(seconds).ToCommand(0); }

} // namespace

AutoPlayDriver::AutoPlayDriver(engine::Engine& engine, uint64_t seed)
    : _runner(engine.GetOrAddSystem<engine::ScriptRunner>()) {
    _context.Random.seed(seed);
    _runner.StartLive();
}

AutoPlayView AutoPlayDriver::Look() const {
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    return AutoPlayView(_runner.BuildDump(), screen.x, screen.y);
}

void AutoPlayDriver::OnFrameBegin() {
    if (!_runner.IsIdle()) return;
    AutoPlayView view = Look();
    _stats.Observe(view);
    if (auto action = ChooseNextAction(view, _context)) {
        Play(*action);
        return;
    }
    // Nothing to do: the game moves on by itself, so the next action is a new try.
    _lastAction.clear();
    // Without this wait, a full dump would be built on every idle frame.
    _runner.Append(Wait(IDLE_LOOK));
}

void AutoPlayDriver::Play(const AutoAction& action) {
    if (action.Type == AutoAction::Kind::Wait) {
        _runner.Append(action.ToCommand(DRAG_SECONDS));
        return;
    }
    std::string line = "Autoplay: " + action.Text() + " (" + action.Why + ")";
    // The reason is part of the line, so the same gesture chosen for another reason starts a new
    // count. Wait actions have returned above and leave the count as it is.
    if (line == _lastAction) {
        ++_repeats;
    } else {
        _lastAction = line;
        _repeats = 0;
        _backingOff = false;
    }
    // With a limit of 3, the action is played three times and the fourth choice waits instead. The
    // count then drops to 1, so the next same choice makes it 2 and plays, and the one after
    // reaches 3 and waits again. _backingOff keeps the message to one per streak.
    if (_repeats >= REPEATS_BEFORE_BACKING_OFF) {
        if (!_backingOff) engine::Log::Info(line + " changes nothing; trying again now and then");
        _backingOff = true;
        _repeats = REPEATS_BEFORE_BACKING_OFF - 2; // one more try after the wait
        _runner.Append(Wait(BACK_OFF));
        return;
    }
    _stats.CountAction();
    engine::Log::Info(line);
    _runner.Append(action.ToCommand(DRAG_SECONDS));
    _runner.Append(Wait(PAUSE));
}

void AutoPlayDriver::LogSummary() {
    _stats.Observe(Look());
    engine::Log::Info(_stats.SummaryLine());
}

} // namespace wildmend
