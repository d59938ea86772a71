#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptCommand.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

// Plays an automation script, one command a line:
//   wait SECONDS | tap NAME | tapxy X Y | drag FROM TO SECONDS (FROM, TO: NAME or X,Y)
//   pinch X Y SCALE SECONDS | drag2 FROM TO SECONDS (two fingers side by side)
//   screenshot FILE | dump FILE
// with # comments and blank lines. Points are screen pixels. Touches go through
// Input like real fingers; time is the engine's real (unscaled) time.
//
// Ticks once a frame in OnFrameBegin (when installed as a system) or when the
// app calls Tick() before the UI events of the frame; a second call in the same
// frame does nothing. Reached with Engine::GetOrAddSystem<ScriptRunner>(), so
// the game can register name resolvers and dump providers whether or not a
// script plays.
class ScriptRunner : public EngineSystem {
public:
    using NameResolver = std::function<std::optional<Vector2>(std::string_view)>;
    using DumpProvider = std::function<nlohmann::ordered_json()>;

    // Spread of the two fingers of a pinch at scale 1, in pixels.
    static constexpr float PINCH_SPREAD = 200.0f;

    // Parses the whole script before anything runs. On failure: false, the
    // reason in error (also Error()), and the runner is finished with exit code 1.
    bool Load(const std::filesystem::path& path, std::string& error);
    bool LoadFromString(std::string_view text, std::string& error);
    // Live play: commands come one at a time from a program (the automatic
    // player) instead of a file. Running out of commands waits for more, and a
    // command that fails is logged and skipped instead of ending the run.
    void StartLive();
    void Append(ScriptCommand command);
    // Live, with nothing left to play.
    bool IsIdle() const { return _live && !_finished && _index >= _commands.size(); }

    void Tick();
    bool IsLoaded() const { return _loaded; }
    bool IsFinished() const { return _finished; }
    // 0 once a script has played through; 1 after an error.
    int ExitCode() const { return _exitCode; }
    const std::string& Error() const { return _error; }

    // Asked in order, after the UI elements, for names that are not UI elements.
    int AddNameResolver(NameResolver resolver);
    void RemoveNameResolver(int id);
    // Adds a section to the dump under key (a later provider with the same key replaces it).
    int AddDumpProvider(std::string key, DumpProvider provider);
    void RemoveDumpProvider(int id);

    // The screen point a script name stands for.
    std::optional<Vector2> ResolveName(std::string_view name) const;
    // "scenes", "ui", then the providers' sections.
    nlohmann::ordered_json BuildDump() const;
    // Only the sections of these keys, in the same order (a program that looks
    // often need not pay for the rest).
    nlohmann::ordered_json BuildDump(std::initializer_list<std::string_view> keys) const;
    bool WriteDump(const std::filesystem::path& path, std::string& error) const;

    void OnFrameBegin() override { Tick(); }

private:
    // Starts afresh with no commands.
    void Begin(bool live);
    // Runs the current command for this frame; true once it is done.
    bool Run(const ScriptCommand& command, bool first);
    bool Resolve(const ScriptCommand& command, const ScriptTarget& target, Vector2& point);
    void Fail(const ScriptCommand& command, const std::string& reason);
    void Finish(int exitCode);

    struct Resolver {
        int Id;
        NameResolver Resolve;
    };
    struct Provider {
        int Id;
        std::string Key;
        DumpProvider Build;
    };

    std::vector<ScriptCommand> _commands;
    size_t _index = 0;
    bool _commandStarted = false;
    bool _loaded = false;
    bool _live = false;
    // Live: the running command failed and is dropped.
    bool _skipCommand = false;
    bool _finished = false;
    int _exitCode = 0;
    std::string _error;
    long long _lastTickFrame = -1;

    // State of the running command.
    int _step = 0;
    double _startTime = 0;
    Vector2 _from;
    Vector2 _to;
    int _fingers[2] = {-1, -1};

    std::vector<Resolver> _resolvers;
    std::vector<Provider> _providers;
    int _nextId = 1;
};

} // namespace engine
