#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace wildmend {

class Helper {
public:
    // A routine that waits `delay` seconds of real time (it goes on while the
    // game is paused) and then calls onComplete, if any. The caller starts it
    // on one of its components; stopping it, or destroying that component,
    // ends it without calling onComplete. A zero delay completes next frame.
    static engine::Routine DelayThenComplete(float delay, std::function<void()> onComplete);
    // The number with its thousands grouped as the player's language does: 1500 -> "1,500" in English.
    static std::string FormatN0(int64_t value);
};

} // namespace wildmend
