#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/automation/UiLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool ScriptRunner::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    if (file) text << file.rdbuf();
    if (!file) {
        _loaded = true;
        _error = error = "script: cannot read '" + path.string() + "'";
        Log::Error(_error);
        Finish(1);
        return false;
    }
    return LoadFromString(text.str(), error);
}

// Resets the run but leaves name resolvers and dump providers registered. _lastTickFrame is kept
// too, so a script loaded after this frame's Tick has played starts in the next frame.
void ScriptRunner::Begin(bool live) {
    _live = live;
    _commands.clear();
    _index = 0;
    _commandStarted = false;
    _skipCommand = false;
    _finished = false;
    _exitCode = 0;
    _error.clear();
    _loaded = true;
}

void ScriptRunner::StartLive() { Begin(true); }

void ScriptRunner::Append(ScriptCommand command) {
    // With 3 of 3 commands played, _index is 3: the list is emptied and the new command becomes
    // number 0. While commands are still pending, the new one just joins the end.
    if (_live && _index >= _commands.size()) {
        // Played commands are dropped so a long live run keeps a short list.
        _commands.clear();
        _index = 0;
    }
    _commands.push_back(std::move(command));
}

bool ScriptRunner::LoadFromString(std::string_view text, std::string& error) {
    Begin(false);
    if (!ParseScript(text, _commands, _error)) {
        _commands.clear();
        error = _error;
        Log::Error(_error);
        Finish(1);
        return false;
    }
    return true;
}

void ScriptRunner::Tick() {
    if (!_loaded || _finished) return;
    long long frame = static_cast<long long>(Time::FrameCount());
    // A second call in the same frame does nothing; otherwise a tap could queue its down and its
    // up in one frame.
    if (frame == _lastTickFrame) return;
    _lastTickFrame = frame;
    // Commands that finish at once share a frame: a dump, a screenshot and the first touch of a
    // tap can all happen in one Tick.
    while (!_finished) {
        if (_index >= _commands.size()) {
            // A live run with nothing left to play stays open and waits for the next Append.
            if (!_live) Finish(0);
            return;
        }
        const ScriptCommand& command = _commands[_index];
        bool first = !_commandStarted;
        _commandStarted = true;
        if (first) {
            _step = 0;
            _startTime = Time::UnscaledNow();
        }
        // In a live run a failed command sets _skipCommand, so the loop goes on to the next one as
        // if it had finished.
        if (!Run(command, first) && !_skipCommand) return; // continues next frame (or failed)
        _skipCommand = false;
        ++_index;
        _commandStarted = false;
    }
}

namespace {
// NOTE: a touch command ends one frame after its fingers lift, so the next
// command's fingers never share a frame with them (a gesture reader would
// take an up and a down in one frame for two fingers).
constexpr int LIFTED = 99;
} // namespace

// Returns true when the command is done and false to be called again next frame. The first call
// has first set, with _step at 0 and _startTime just taken.
bool ScriptRunner::Run(const ScriptCommand& command, bool first) {
    using Kind = ScriptCommand::Kind;
    double elapsed = Time::UnscaledNow() - _startTime;
    // May exceed 1 when a frame overshoots the end, so callers clamp it. A duration of 0 or less
    // counts as complete at once.
    auto progress = [&] {
        return command.Seconds <= 0 ? 1.0f : static_cast<float>(elapsed / command.Seconds);
    };
    Input* input = Input::Get();
    if (!input) {
        Fail(command, "no engine to play on");
        return false;
    }
    switch (command.Type) {
    // The tolerance keeps summed frame deltas from costing a wait an extra frame.
    case Kind::Wait:
        return elapsed >= command.Seconds - 1e-6;

    case Kind::Tap:
    case Kind::TapXY:
        // A tap spans three frames: down, up, then done, with the next command starting in that
        // third frame. The place is resolved once, so the up lands where the down did even if the
        // element has moved.
        if (first) {
            if (!Resolve(command, command.From, _from)) return false;
            _fingers[0] = input->FreeFingerId();
            input->Queue(_fingers[0], _from, TouchPhase::Began);
            _step = 1;
            return false;
        }
        if (_step == 1) {
            input->Queue(_fingers[0], _from, TouchPhase::Ended);
            _step = LIFTED;
            return false;
        }
        return true;

    case Kind::Drag:
        if (first) {
            // Both ends are resolved before any touch is queued, so an unknown name cannot leave a
            // finger down.
            if (!Resolve(command, command.From, _from) || !Resolve(command, command.To, _to)) return false;
            _fingers[0] = input->FreeFingerId();
            input->Queue(_fingers[0], _from, TouchPhase::Began);
            _step = 1;
            return false;
        }
        if (_step == 1) {
            float t = std::min(progress(), 1.0f);
            // Snapping to 1 makes the last move land exactly on _to; the lift follows a frame
            // later. A drag of 0 seconds therefore still goes down, move, up and done over four
            // frames.
            if (t >= 1 - 1e-6f) {
                t = 1;
                _step = 2;
            }
            input->Queue(_fingers[0], Vector2::LerpUnclamped(_from, _to, t), TouchPhase::Moved);
            return false;
        }
        if (_step == 2) {
            input->Queue(_fingers[0], _to, TouchPhase::Ended);
            _step = LIFTED;
            return false;
        }
        return true;

    case Kind::Pinch:
    case Kind::TwoFingerDrag: {
        // Two fingers PINCH_SPREAD apart around a centre: a pinch changes the
        // spread in place, a two-finger drag moves the centre.
        auto place = [&](Vector2 centre, float spread, TouchPhase phase) {
            Vector2 half{spread * 0.5f, 0};
            input->Queue(_fingers[0], centre - half, phase);
            input->Queue(_fingers[1], centre + half, phase);
        };
        if (first) {
            if (command.Type == Kind::Pinch) {
                // With equal ends the interpolation below keeps the centre still, and only the
                // spread changes.
                _from = _to = command.From.Point;
            } else if (!Resolve(command, command.From, _from) || !Resolve(command, command.To, _to)) {
                return false;
            }
            _fingers[0] = input->FreeFingerId();
            input->Queue(_fingers[0], _from - Vector2{PINCH_SPREAD * 0.5f, 0}, TouchPhase::Began);
            // The second id is requested only after the first finger's touch has been queued; the
            // two fingers need different ids.
            _fingers[1] = input->FreeFingerId();
            input->Queue(_fingers[1], _from + Vector2{PINCH_SPREAD * 0.5f, 0}, TouchPhase::Began);
            return false;
        }
        float end = command.Type == Kind::Pinch ? PINCH_SPREAD * command.Scale : PINCH_SPREAD;
        // _step is still 0 from Tick, because the first call leaves it alone; here 0 means moving
        // and 1 means ready to lift.
        if (_step == 0) {
            float t = std::min(progress(), 1.0f);
            if (t >= 1 - 1e-6f) {
                t = 1;
                _step = 1;
            }
            // With scale 2 the spread is 1.5 times PINCH_SPREAD at t = 0.5 and twice it at the
            // end. A two-finger drag has end equal to PINCH_SPREAD, so the second term is 0.
            place(Vector2::LerpUnclamped(_from, _to, t), PINCH_SPREAD + (end - PINCH_SPREAD) * t, TouchPhase::Moved);
            return false;
        }
        if (_step == 1) {
            place(_to, end, TouchPhase::Ended);
            _step = LIFTED;
            return false;
        }
        return true;
    }

    // The back key, pressed and let go; it is answered in this frame's UI events.
    case Kind::Back:
        if (first) {
            if (EventSystem* events = EventSystem::Get()) events->SubmitBack();
            // Holds the next command back until the following frame, after the UI has handled the
            // key.
            return false;
        }
        return true;

    case Kind::Screenshot: {
        // The frame as last shown: drawn now, before this frame's updates.
        RenderSystem* render = RenderSystem::Get();
        if (!render || !render->GetRenderer())
            Fail(command, "no display to take a screenshot of");
        else if (!render->SaveScreenshotNow(command.File))
            Fail(command, "cannot write '" + command.File + "'");
        // After a failure this is false in a loaded script, which Fail has finished, and true in a
        // live run, which moves on.
        return !_finished;
    }

    case Kind::Dump: {
        std::string reason;
        if (!WriteDump(command.File, reason)) Fail(command, reason);
        return !_finished;
    }
    }
    return true;
}

// Reports an unknown name through Fail itself, so callers only have to return false.
bool ScriptRunner::Resolve(const ScriptCommand& command, const ScriptTarget& target, Vector2& point) {
    if (!target.IsName()) {
        point = target.Point;
        return true;
    }
    if (auto found = ResolveName(target.Name)) {
        point = *found;
        return true;
    }
    Fail(command, "unknown name '" + target.Name + "'");
    return false;
}

std::optional<Vector2> ScriptRunner::ResolveName(std::string_view name) const {
    // A UI element hides a resolver's answer for the same name; among resolvers the one added
    // first wins.
    if (auto centre = UiLocator::FindCentre(name)) return centre;
    for (const Resolver& resolver : _resolvers)
        if (auto point = resolver.Resolve(name)) return point;
    return std::nullopt;
}

void ScriptRunner::Fail(const ScriptCommand& command, const std::string& reason) {
    _error = "script:" + std::to_string(command.Line) + ": " + reason;
    Log::Error(_error);
    // A live run keeps its exit code and goes on; only _error and the log show the failure.
    if (_live)
        _skipCommand = true;
    else
        Finish(1);
}

void ScriptRunner::Finish(int exitCode) {
    _finished = true;
    _exitCode = exitCode;
}

int ScriptRunner::AddNameResolver(NameResolver resolver) {
    // Resolvers and dump providers draw ids from the same counter, and an id is not handed out
    // twice.
    _resolvers.push_back({_nextId, std::move(resolver)});
    return _nextId++;
}

void ScriptRunner::RemoveNameResolver(int id) {
    std::erase_if(_resolvers, [id](const Resolver& r) { return r.Id == id; });
}

int ScriptRunner::AddDumpProvider(std::string key, DumpProvider provider) {
    // A new provider replaces the one with the same key and gets a new id, so a late
    // RemoveDumpProvider with the old id does not remove the replacement.
    std::erase_if(_providers, [&](const Provider& p) { return p.Key == key; });
    _providers.push_back({_nextId, std::move(key), std::move(provider)});
    return _nextId++;
}

void ScriptRunner::RemoveDumpProvider(int id) {
    std::erase_if(_providers, [id](const Provider& p) { return p.Id == id; });
}

nlohmann::ordered_json ScriptRunner::BuildDump() const { return BuildDump({}); }

nlohmann::ordered_json ScriptRunner::BuildDump(std::initializer_list<std::string_view> keys) const {
    auto wanted = [&](std::string_view key) {
        // An empty key list selects everything, which is what the overload without arguments
        // relies on.
        return keys.size() == 0 || std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    if (wanted("scenes")) {
        auto scenes = nlohmann::ordered_json::array();
        // Without an engine the dump still has a "scenes" entry, as an empty array.
        if (Engine* engine = Engine::Current())
            for (const std::string& name : engine->Scenes().LoadedSceneNames())
                scenes.push_back(name);
        dump["scenes"] = std::move(scenes);
    }
    if (wanted("ui")) dump["ui"] = UiLocator::Dump();
    // Build is called only for the wanted keys, so a narrow dump does not pay for the others. Keys
    // appear in the order they are added; a provider keyed "ui" or "scenes" would replace that
    // built-in value.
    for (const Provider& provider : _providers)
        if (wanted(provider.Key)) dump[provider.Key] = provider.Build();
    return dump;
}

bool ScriptRunner::WriteDump(const std::filesystem::path& path, std::string& error) const {
    std::string text = BuildDump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string why;
    if (!WriteWholeFile(path, text + '\n', why)) {
        error = "cannot write '" + path.string() + "' (" + why + ")";
        return false;
    }
    return true;
}

} // namespace engine
