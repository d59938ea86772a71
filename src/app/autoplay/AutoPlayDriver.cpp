#include "app/autoplay/AutoPlayDriver.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace wildmend {

namespace {

engine::ScriptCommand Wait(double seconds) {
    engine::ScriptCommand wait;
    wait.Type = engine::ScriptCommand::Kind::Wait;
    wait.Seconds = static_cast<float>(seconds);
    return wait;
}

std::string PointText(engine::Vector2 point) {
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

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
    if (auto action = Choose(view)) {
        Play(*action);
        return;
    }
    // Nothing to do: the game moves on by itself, so the next action is a new try.
    _lastAction.clear();
    _runner.Append(Wait(IDLE_LOOK));
}

std::optional<AutoAction> AutoPlayDriver::Choose(const AutoPlayView& view) {
    if (auto action = ChooseForOverlays(view, _context)) return action;
    const std::string& screen = view.Screen();
    if (screen == "MainMenu") return ChooseOnTitle(view, _context);
    if (screen == "Map") return ChooseOnMap(view, _context);
    if (screen == "Match3Game") return ChooseInLevel(view, _context);
    if (screen == "RescueClinic") return ChooseInRescueCentre(view, _context);
    if (screen == "MergeGame") return ChooseInMerge(view, _context);
    return std::nullopt; // a change of screen runs
}

void AutoPlayDriver::Play(const AutoAction& action) {
    engine::ScriptCommand command;
    std::string line = "Autoplay: ";
    switch (action.Type) {
    case AutoAction::Kind::Wait:
        _runner.Append(Wait(action.Seconds));
        return;
    case AutoAction::Kind::Tap:
        command.Type = engine::ScriptCommand::Kind::Tap;
        command.From.Name = action.FromPoint ? std::string() : action.From;
        command.From.Point = action.FromPoint.value_or(engine::Vector2{});
        line += "tap " + action.From + (action.FromPoint ? " at " + PointText(*action.FromPoint) : "");
        break;
    case AutoAction::Kind::Drag: {
        auto text = [](const std::string& name, const std::optional<engine::Vector2>& point) {
            return point ? PointText(*point) : name;
        };
        command.Type = engine::ScriptCommand::Kind::Drag;
        command.From.Name = action.FromPoint ? std::string() : action.From;
        command.From.Point = action.FromPoint.value_or(engine::Vector2{});
        command.To.Name = action.ToPoint ? std::string() : action.To;
        command.To.Point = action.ToPoint.value_or(engine::Vector2{});
        command.Seconds = static_cast<float>(DRAG_SECONDS);
        line += "drag " + text(action.From, action.FromPoint) + " to " + text(action.To, action.ToPoint);
        break;
    }
    }
    line += " (" + action.Why + ")";
    if (line == _lastAction) {
        ++_repeats;
    } else {
        _lastAction = line;
        _repeats = 0;
        _backingOff = false;
    }
    if (_repeats >= REPEATS_BEFORE_BACKING_OFF) {
        if (!_backingOff) engine::Log::Info(line + " changes nothing; trying again now and then");
        _backingOff = true;
        _repeats = REPEATS_BEFORE_BACKING_OFF - 2; // one more try after the wait
        _runner.Append(Wait(BACK_OFF));
        return;
    }
    _stats.CountAction();
    engine::Log::Info(line);
    _runner.Append(std::move(command));
    _runner.Append(Wait(PAUSE));
}

void AutoPlayDriver::LogSummary() {
    _stats.Observe(Look());
    engine::Log::Info(_stats.SummaryLine());
}

} // namespace wildmend
