/*
 * Turns the engine's UTC clock into game times and renders time spans as short timer labels.
 */
#include "persistence/ClockManager.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace wildmend {

DateTime ClockManager::CurrentServerTime() {
    return DateTime::FromUnixSeconds(engine::Time::UtcNow(), DateTimeKind::Utc);
}

// The result is negative once time has passed.
TimeSpan ClockManager::TimeRemaining(DateTime time) {
    return time - CurrentServerTime();
}

std::string ClockManager::FormatSpan(TimeSpan span, std::string_view pattern) {
    // The components are made positive, since a minus sign would otherwise show up inside the
    // label.
    const int hours = std::abs(span.Hours());
    const int minutes = std::abs(span.Minutes());
    const int seconds = std::abs(span.Seconds());
    char text[48]; // room for three full ints and the separators
    if (pattern == PATTERN_HOURS_MINUTES) {
        std::snprintf(text, sizeof text, "%d:%02d", hours, minutes);
    } else if (pattern == PATTERN_MINUTES_SECONDS) {
        std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    } else {
        if (pattern != PATTERN_HOURS_MINUTES_SECONDS)
            engine::Log::Error("ClockManager: unknown time pattern \"" + std::string(pattern) + "\"");
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    return text;
}

std::string ClockManager::FormatTimeLeft(TimeSpan span) {
    // For example, 59 min 30 s gives "59:30", while 1 h 0 min 30 s switches to the hours pattern
    // and gives "1:00".
    return FormatSpan(span, span.Hours() > 0 ? PATTERN_HOURS_MINUTES : PATTERN_MINUTES_SECONDS);
}

} // namespace wildmend
