#pragma once
#include <cstdint>

namespace engine {

// Frame time of the running engine. Game time is scaled by TimeScale; real
// (unscaled) time is not. All zero when no engine runs.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Seconds of game time since the engine started.
    static double Now();
    // Seconds of real time since the engine started.
    static double UnscaledNow();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    // Device clock, UTC seconds since the epoch.
    static double UtcNow();
};

struct TimeState {
    double Now = 0;
    double UnscaledNow = 0;
    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
    float TimeScale = 1;
    int64_t FrameCount = 0;
};

} // namespace engine
