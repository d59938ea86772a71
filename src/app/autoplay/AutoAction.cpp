/*
 * Translates a chosen action into a command for the script runner and into text for the log. At
 * either end of a gesture, a point in the command takes the place of the name.
 */
#include "app/autoplay/AutoAction.h"

namespace wildmend {

engine::ScriptCommand AutoAction::ToCommand(double dragSeconds) const {
    engine::ScriptCommand command;
    switch (Type) {
    case Kind::Wait:
        command.Type = engine::ScriptCommand::Kind::Wait;
        command.Seconds = static_cast<float>(Seconds);
        break;
    case Kind::Tap:
        command.Type = engine::ScriptCommand::Kind::Tap;
        // A tap at 10,20 that carries a name sends only the point; the name stays in the log text.
        command.From.Name = FromPoint ? std::string() : From;
        command.From.Point = FromPoint.value_or(engine::Vector2{});
        break;
    case Kind::Drag:
        command.Type = engine::ScriptCommand::Kind::Drag;
        command.From.Name = FromPoint ? std::string() : From;
        command.From.Point = FromPoint.value_or(engine::Vector2{});
        command.To.Name = ToPoint ? std::string() : To;
        command.To.Point = ToPoint.value_or(engine::Vector2{});
        command.Seconds = static_cast<float>(dragSeconds);
        break;
    }
    return command;
}

std::string AutoAction::Text() const {
    auto point = [](engine::Vector2 p) {
        // Cut to whole pixels, so 10.9 prints as 10. AutoPlayDriver compares these texts, so drags
        // that differ by less than a pixel can count as the same action.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    };
    auto text = [&](const std::string& name, const std::optional<engine::Vector2>& at) {
        return at ? point(*at) : name;
    };
    switch (Type) {
    case Kind::Tap:
        return "tap " + From + (FromPoint ? " at " + point(*FromPoint) : "");
    case Kind::Drag:
        return "drag " + text(From, FromPoint) + " to " + text(To, ToPoint);
    case Kind::Wait:
        break;
    }
    // std::to_string gives six decimals: half a second reads "wait 0.500000".
    return "wait " + std::to_string(Seconds);
}

} // namespace wildmend
