/*
 * Sends each log line to stderr and to the registered sinks. The level functions all go through
 * Write, which reads one state shared by the whole process; the console switch and level filter
 * stderr alone. LogCapture is a sink that lasts as long as its object and can be searched.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#define WILDMEND_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define WILDMEND_ISATTY(fd) isatty(fd)
#endif

#include "engine/core/LogMarkup.h"

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> Sinks;
    int NextId = 1;
    bool ConsoleEnabled = true;
    LogLevel ConsoleLevel = LogLevel::Info;
};

// Built on first use, so logging already works while other files' static objects are being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

// Asked at every line, as stderr may be redirected while the game runs (tests
// capture it). NO_COLOR (no-color.org) and a dumb terminal get plain text.
bool ConsoleIsTerminal() {
    if (!WILDMEND_ISATTY(fileno(stderr))) return false;
    const char* noColour = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as not set.
    if (noColour && *noColour) return false;
    const char* term = std::getenv("TERM");
    // A missing TERM still allows colours; only the exact value "dumb" rules them out.
    return !(term && std::string_view(term) == "dumb");
}

} // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::string line(text);
    // Levels compare by their enum values: Debug (-1) is below the default Info (0), so it stays
    // off the console.
    if (state.ConsoleEnabled && level >= state.ConsoleLevel) {
        std::string shown = RenderLogMarkup(line, ConsoleIsTerminal());
        std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
    }
    // Sinks get the exact text, markup and all. A sink may remove itself while being called.
    auto sinks = state.Sinks;
    // As this walks a copy, a sink removed by an earlier one still gets the current line, and a
    // sink added now starts with the next.
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // sink.
    int id = state.NextId++;
    state.Sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().Sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) { State().ConsoleEnabled = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().ConsoleLevel = level; }

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the destructor must remove it.
    _sinkId = Log::AddSink([this](LogLevel level, const std::string& text) { _lines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : _lines)
        if (line.Level == level && line.Text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.Text.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace engine
