#pragma once
#include <chrono>

namespace engine {

// The device clock in UTC seconds since the Unix epoch.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double UtcNowSeconds() const = 0;
    // Called once per frame with the frame's real delta.
    virtual void OnFrame(double realDelta) { (void)realDelta; }
};

class SystemWallClock final : public WallClock {
public:
    double UtcNowSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

// Advances with the frames' real deltas, so that absolute timers behave as in
// real time however fast frames are stepped. Tests and headless runs use it.
class SteppedWallClock final : public WallClock {
public:
    explicit SteppedWallClock(double startUtc = SystemWallClock().UtcNowSeconds()) : _now(startUtc) {}
    double UtcNowSeconds() const override { return _now; }
    void OnFrame(double realDelta) override { _now += realDelta; }
    void Set(double utc) { _now = utc; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now;
};

} // namespace engine
