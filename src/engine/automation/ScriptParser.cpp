/*
 * Turns the text of an automation script into commands, one per line that holds any. ParseScript
 * cuts out a line, Tokenize splits it into words, and ParseLine picks the command by the first
 * word and reads the rest through LineParser. The helpers report failure by returning false with a
 * bare reason, to which ParseScript adds the line number before it stops. Names are only stored
 * here, not looked up.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/ScriptCommand.h"

namespace engine {
namespace {

// Splits on blanks; double quotes keep a token with blanks together; an
// unquoted # starts a comment.
bool Tokenize(std::string_view line, std::vector<std::string>& tokens, std::string& reason) {
    // The line: tap "Big Button" # go, gives the two tokens tap and Big Button. Quotes and
    // comments are recognised only where a token begins, so a#1 stays one word.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break; // a comment runs to the end of the line
        std::string token;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                reason = "unterminated quote";
                return false;
            }
            // The quotes are dropped, and an empty pair gives an empty token that still counts as
            // an argument.
            token = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t')
                ++end;
            token = std::string(line.substr(i, end - i));
            i = end;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool ParseNumber(std::string_view text, float& value) {
    // from_chars takes a minus sign but no plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // The browser build's library has no floating-point from_chars; its
    // strtof reads the same forms (the locale is always "C" there).
    if (text.empty()) return false;
    std::string copy(text);
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
#else
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12px fails. from_chars also reads inf and nan, which are
    // refused here to keep them out of times and coordinates.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
#endif
}

// Reads arguments by token index, with 0 being the command word. It keeps references, so the
// tokens and the reason must outlive it. The readers do not check the index; ExpectArgs has to
// succeed first.
class LineParser {
public:
    LineParser(const std::vector<std::string>& tokens, std::string& reason)
        : _tokens(tokens), _reason(reason) {}

    bool ExpectArgs(size_t count, const char* usage) {
        // The line must have at least one token, or the unsigned subtraction would wrap;
        // ParseScript skips lines without any.
        if (_tokens.size() - 1 == count) return true;
        _reason = std::string("expected '") + usage + "'";
        return false;
    }
    bool Number(size_t index, float& value) {
        if (ParseNumber(_tokens[index], value)) return true;
        _reason = "bad number '" + _tokens[index] + "'";
        return false;
    }
    bool Seconds(size_t index, float& value) {
        if (!Number(index, value)) return false;
        if (value >= 0) return true;
        _reason = "negative seconds '" + _tokens[index] + "'";
        return false;
    }
    // "X,Y" is a point; anything else a name.
    bool Target(size_t index, ScriptTarget& target) {
        const std::string& token = _tokens[index];
        // The quotes are gone by now, so even a quoted name with a comma is read as a point and
        // fails unless it holds two numbers. For 1,2,3 the split is at the first comma, and 2,3 is
        // then no number.
        size_t comma = token.find(',');
        if (comma == std::string::npos) {
            target.Name = token;
            return true;
        }
        if (ParseNumber(std::string_view(token).substr(0, comma), target.Point.x) &&
            ParseNumber(std::string_view(token).substr(comma + 1), target.Point.y))
            return true;
        _reason = "bad point '" + token + "'";
        return false;
    }

private:
    const std::vector<std::string>& _tokens;
    std::string& _reason;
};

// In the chains below, evaluation stops at the first failure, so the argument count is checked
// before a token is read and reason tells of the earliest problem.
bool ParseLine(const std::vector<std::string>& tokens, ScriptCommand& command, std::string& reason) {
    LineParser p(tokens, reason);
    const std::string& name = tokens[0];
    using Kind = ScriptCommand::Kind;
    if (name == "wait") {
        command.Type = Kind::Wait;
        return p.ExpectArgs(1, "wait SECONDS") && p.Seconds(1, command.Seconds);
    }
    if (name == "tap") {
        command.Type = Kind::Tap;
        if (!p.ExpectArgs(1, "tap NAME")) return false;
        // Taken as a name whatever it looks like: tap 10,20 seeks an element called 10,20, while
        // tapxy is the one for points.
        command.From.Name = tokens[1];
        return true;
    }
    if (name == "tapxy") {
        command.Type = Kind::TapXY;
        return p.ExpectArgs(2, "tapxy X Y") && p.Number(1, command.From.Point.x) &&
               p.Number(2, command.From.Point.y);
    }
    if (name == "drag") {
        command.Type = Kind::Drag;
        return p.ExpectArgs(3, "drag FROM TO SECONDS") && p.Target(1, command.From) &&
               p.Target(2, command.To) && p.Seconds(3, command.Seconds);
    }
    if (name == "pinch") {
        command.Type = Kind::Pinch;
        if (!p.ExpectArgs(4, "pinch X Y SCALE SECONDS") || !p.Number(1, command.From.Point.x) ||
            !p.Number(2, command.From.Point.y) || !p.Number(3, command.Scale) ||
            !p.Seconds(4, command.Seconds))
            return false;
        // Checked after the other arguments, so a malformed number is reported before a scale of 0
        // or less.
        if (command.Scale > 0) return true;
        reason = "pinch scale must be above 0";
        return false;
    }
    if (name == "drag2") {
        command.Type = Kind::TwoFingerDrag;
        return p.ExpectArgs(3, "drag2 FROM TO SECONDS") && p.Target(1, command.From) &&
               p.Target(2, command.To) && p.Seconds(3, command.Seconds);
    }
    if (name == "back") {
        command.Type = Kind::Back;
        return p.ExpectArgs(0, "back");
    }
    if (name == "screenshot" || name == "dump") {
        command.Type = name == "dump" ? Kind::Dump : Kind::Screenshot;
        if (!p.ExpectArgs(1, name == "dump" ? "dump FILE" : "screenshot FILE")) return false;
        command.File = tokens[1];
        return true;
    }
    reason = "unknown command '" + name + "'";
    return false;
}

} // namespace

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
    int lineNumber = 0;
    size_t start = 0;
    // Equality is let in so that the last line is handled even when empty. After it, start is one
    // past the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Scripts with Windows line ends would otherwise carry the carriage return into the last
        // word, and a number there would fail.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<std::string> tokens;
        std::string reason;
        if (!Tokenize(line, tokens, reason)) {
            error = "script:" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        // Blank and comment lines give no command but have been counted, so reported line numbers
        // match the text.
        if (tokens.empty()) continue;
        ScriptCommand command;
        command.Line = lineNumber;
        if (!ParseLine(tokens, command, reason)) {
            error = "script:" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

} // namespace engine
