#pragma once
// The one clock of every game timer, and the three timer-label patterns.
#include <string>
#include <string_view>

#include "animals/records/DateTime.h"
#include "animals/records/TimeSpan.h"

namespace wildmend {

class ClockManager {
public:
    ClockManager() = delete;

    // Hours without padding and two-digit minutes: 1 h 5 min 9 s gives "1:05".
    static constexpr std::string_view PATTERN_HOURS_MINUTES = "h':'mm";
    // Minutes without padding and two-digit seconds: 4 min 7 s gives "4:07".
    static constexpr std::string_view PATTERN_MINUTES_SECONDS = "m':'ss";
    // Two digits each: 3 h 4 min 5 s gives "03:04:05".
    static constexpr std::string_view PATTERN_HOURS_MINUTES_SECONDS = "hh\\:mm\\:ss";

    // The device clock in universal time (engine::Time::UtcNow, so tests and
    // headless runs see their simulated clock).
    static DateTime CurrentServerTime();
    // time - CurrentServerTime.
    static TimeSpan TimeRemaining(DateTime time);

    // Renders span with one of the three patterns. The days component and the
    // sign are not shown, fractions of a second are dropped. An unknown
    // pattern logs an error and renders "hh\:mm\:ss".
    static std::string FormatSpan(TimeSpan span, std::string_view pattern);
    // The timer labels' choice: "h':'mm" when the hours component is above 0,
    // else "m':'ss".
    static std::string FormatTimeLeft(TimeSpan span);
};

} // namespace wildmend
