#pragma once
#include <optional>
#include <string>

#include "engine/automation/ScriptCommand.h"
#include "engine/math/Vector2.h"

namespace wildmend {

// One thing the automatic player does, as a person's finger would: a tap on a
// named element, a drag from one named element to another, or a wait while
// the game is busy (a drive, a timer, an animation).
struct AutoAction {
    enum class Kind { Tap, Drag, Wait };
    Kind Type = Kind::Wait;
    std::string From;
    std::string To;
    // A drag across open ground goes from point to point (screen pixels) in place of names;
    // a tap on a part of an element (named in From for the log) has a FromPoint.
    std::optional<engine::Vector2> FromPoint;
    std::optional<engine::Vector2> ToPoint;
    double Seconds = 0;
    // Why, for the log line.
    std::string Why;

    static AutoAction Tap(std::string name, std::string why) {
        return {Kind::Tap, std::move(name), {}, {}, {}, 0, std::move(why)};
    }
    static AutoAction TapAt(std::string name, engine::Vector2 point, std::string why) {
        return {Kind::Tap, std::move(name), {}, point, {}, 0, std::move(why)};
    }
    static AutoAction Drag(std::string from, std::string to, std::string why) {
        return {Kind::Drag, std::move(from), std::move(to), {}, {}, 0, std::move(why)};
    }
    static AutoAction DragBetween(engine::Vector2 from, engine::Vector2 to, std::string why) {
        return {Kind::Drag, {}, {}, from, to, 0, std::move(why)};
    }
    static AutoAction Wait(double seconds) { return {Kind::Wait, {}, {}, {}, {}, seconds, {}}; }

    // The touch (or wait) that plays it; a drag takes dragSeconds.
    engine::ScriptCommand ToCommand(double dragSeconds) const;
    // "tap NAME" or "drag FROM to TO" (names or X,Y), for log lines.
    std::string Text() const;
};

} // namespace wildmend
