#pragma once
// Random touches: taps, drags, pinches and two-finger drags, at random points
// and on the elements that take touches now, seeded and played through the
// script runner like the automatic player's. It follows wherever they lead;
// now and then it plays the automatic player's own choice, and once it has
// spent a while on one screen it heads for the screen it has seen least, so
// a popup with one button never holds it and every screen comes round.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/Choosers.h"
#include "app/autoplay/Wayfinder.h"
#include "engine/core/EngineSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Engine;
class ScriptRunner;
} // namespace engine

namespace wildmend {

class MonkeyDriver : public engine::EngineSystem {
public:
    // Touches on one screen before heading for the least seen one.
    static constexpr int TOUCHES_BEFORE_MOVING_ON = 150;
    // Touches spent heading somewhere before giving up (a way not shown now).
    static constexpr int TOUCHES_HEADING = 100;
    // Elements never pressed: they leave the game (quit, a web browser).
    static constexpr std::array<std::string_view, 2> OFF_LIMITS{"QuitButton", "LinkButton"};
    // Room kept around them, in units of the 1080-wide layout.
    static constexpr float OFF_LIMITS_MARGIN = 40.0f;

    MonkeyDriver(engine::Engine& engine, uint64_t seed, long long touches);

    long long TouchesPlayed() const { return _played; }
    // Every touch has been played to its end.
    bool Finished() const;
    // Times the screen was arrived at (the first look counts as an arrival).
    long long Arrivals(PlayerScreen screen) const { return _arrivals[static_cast<size_t>(screen)]; }
    // "Monkey summary: touches N, touches per second R, screens reached K of 7 (title N, ...)"
    std::string SummaryLine() const;
    void LogSummary() const;

    // A finger going down here (or a little beside it) would press an off-limits element.
    bool OffLimits(const AutoPlayView& view, engine::Vector2 point) const;

    void OnFrameBegin() override;

private:
    void Observe(const AutoPlayView& view);
    AutoPlayView Look(bool everything) const;
    std::optional<engine::ScriptCommand> Choose(const AutoPlayView& view);
    std::optional<engine::ScriptCommand> Guided(const AutoPlayView& view, const std::optional<AutoAction>& action);
    std::optional<engine::ScriptCommand> OnElement(const AutoPlayView& view);
    std::optional<engine::ScriptCommand> AtRandom(const AutoPlayView& view);
    PlayerScreen LeastSeen(PlayerScreen here);
    engine::Vector2 RandomPoint(const AutoPlayView& view);
    double Uniform(double low, double high);

    engine::ScriptRunner& _runner;
    AutoPlayContext _context;
    long long _touches;
    long long _played = 0;
    std::array<long long, ALL_PLAYER_SCREENS.size()> _arrivals{};
    std::optional<PlayerScreen> _screen;
    int _touchesHere = 0;
    std::optional<PlayerScreen> _heading;
    int _touchesHeading = 0;
    std::optional<std::chrono::steady_clock::time_point> _start;
    mutable std::vector<engine::RaycastResult> _hits;
};

} // namespace wildmend
