#pragma once

namespace wildmend {

// Base of every game event. Events are raised as fresh shared objects; handlers
// read them and neither keep nor change them.
struct GameEvent {
    virtual ~GameEvent() = default;
};

} // namespace wildmend
