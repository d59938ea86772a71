#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// A place a script points at: a named element, resolved when the command runs,
// or a screen point in pixels.
struct ScriptTarget {
    std::string Name;
    Vector2 Point;
    bool IsName() const { return !Name.empty(); }
};

// One parsed line of an automation script.
struct ScriptCommand {
    enum class Kind { Wait, Tap, TapXY, Drag, Pinch, TwoFingerDrag, Back, Screenshot, Dump };
    Kind Type = Kind::Wait;
    int Line = 0;
    float Seconds = 0;
    ScriptTarget From;
    ScriptTarget To;
    float Scale = 1;
    std::string File;
};

// Parses a whole script; on the first bad line returns false with
// "script:LINE: reason" in error and leaves commands partly filled.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);

} // namespace engine
