/*
 * Forwards time queries to the current engine's time state. Each call looks the engine up again
 * and has a fallback, so code can run without one: zero for times and frame count, 1 for the
 * scale.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() {
    auto* e = Engine::Current();
    return e ? e->GetTime().DeltaTime : 0.f;
}
float Time::UnscaledDeltaTime() {
    auto* e = Engine::Current();
    return e ? e->GetTime().UnscaledDeltaTime : 0.f;
}
double Time::Now() {
    auto* e = Engine::Current();
    return e ? e->GetTime().Now : 0.0;
}
double Time::UnscaledNow() {
    auto* e = Engine::Current();
    return e ? e->GetTime().UnscaledNow : 0.0;
}
float Time::TimeScale() {
    auto* e = Engine::Current();
    return e ? e->GetTime().TimeScale : 1.f;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0; without an engine the call does nothing.
    if (auto* e = Engine::Current()) e->GetTime().TimeScale = scale < 0 ? 0 : scale;
}
int64_t Time::FrameCount() {
    auto* e = Engine::Current();
    return e ? e->GetTime().FrameCount : 0;
}
double Time::UtcNow() {
    auto* e = Engine::Current();
    // Uses the engine's clock, which may be a stepped one, and otherwise the system clock.
    return e ? e->Clock().UtcNowSeconds() : SystemWallClock().UtcNowSeconds();
}

} // namespace engine
