#pragma once
// Log lines of the engine and the game. Texts are written exactly as given;
// tests capture them through a sink. The console (stderr) shows their rich-text
// tags as colours on a terminal and leaves them out otherwise (LogMarkup.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are for a developer chasing a fault: the console leaves them out
// unless SetConsoleLevel(LogLevel::Debug); sinks get them like any other.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns an id for RemoveSink. The console sink (stderr) is
    // always present unless SetConsoleEnabled(false).
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleEnabled(bool enabled);
    // Lines below this level are not written to the console (sinks get all).
    static void SetConsoleLevel(LogLevel level);
};

// Collects every line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sinkId;
};

} // namespace engine
