/*
 * Checks the game's view of time: the current server time, the text of countdown labels and the
 * arithmetic of the date and span values beneath them. The clock test swaps a clock it can set by
 * hand into an engine, so the expected times are exact. The label tests need no engine, because
 * they pass spans directly to the formatting functions.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "persistence/ClockManager.h"

namespace wildmend {
namespace {

TEST(ClockManager, ServerTimeIsTheEngineDeviceClockInUniversalTime) {
    engine::Engine engine;
    auto clock = std::make_unique<engine::SteppedWallClock>(1798761600.0);
    // The engine takes ownership of the clock on the next line, so this plain pointer is kept to
    // set it later. It must not be used after the engine has gone.
    auto* manual = clock.get();
    engine.SetClock(std::move(clock));
    DateTime now = ClockManager::CurrentServerTime();
    EXPECT_EQ(now.Kind, DateTimeKind::Utc);
    EXPECT_DOUBLE_EQ(now.ToUnixSeconds(), 1798761600.0);
    EXPECT_EQ(now.ToIsoString(), "2027-01-01T00:00:00.0000000Z");

    // 30 steps of 1/60 second add half a second. The sum of sixtieths is not exact in binary,
    // hence a tolerance and not equality.
    engine.StepFrames(30, 1.0 / 60.0);
    EXPECT_NEAR(ClockManager::CurrentServerTime().ToUnixSeconds(), 1798761600.5, 1e-6);
    // Moving the device clock moves every timer.
    DateTime stamp = now.AddSeconds(10);
    manual->Set(1798761600.0 - 3600);
    // The stamp lies 10 seconds after the start and the clock now stands 3600 before it, so 3610
    // seconds remain. Timers compare with the device clock and keep no count of their own.
    EXPECT_NEAR(ClockManager::TimeRemaining(stamp).TotalSeconds(), 3610.0, 1e-6);
}

// The patterns are in the .NET style: a single letter prints without padding, a doubled one with
// two digits, and the colon is quoted or escaped.
TEST(ClockManager, LabelPatterns) {
    using P = std::string_view;
    const P hm = ClockManager::PATTERN_HOURS_MINUTES;
    const P ms = ClockManager::PATTERN_MINUTES_SECONDS;
    const P hms = ClockManager::PATTERN_HOURS_MINUTES_SECONDS;
    EXPECT_EQ(hm, "h':'mm");
    EXPECT_EQ(ms, "m':'ss");
    EXPECT_EQ(hms, "hh\\:mm\\:ss");
    struct Case {
        TimeSpan Span;
        P Pattern;
        const char* Expected;
    };
    // Each field prints its component, not a total: 25 hours are a day and one hour, so they read
    // 1:00. Fractions are cut towards zero, so both 9.99 and -9.9 give 0:09 and not 0:10.
    const Case cases[] = {
        {TimeSpan::FromComponents(0, 1, 5, 9), hm, "1:05"},
        {TimeSpan::FromComponents(0, 0, 4, 7), ms, "4:07"},
        {TimeSpan::FromSeconds(9), ms, "0:09"},
        {TimeSpan::FromComponents(0, 3, 4, 5), hms, "03:04:05"},
        {TimeSpan::FromComponents(0, 0, 59, 59), ms, "59:59"},
        // Days are not shown.
        {TimeSpan::FromComponents(1, 2, 3, 0), hm, "2:03"},
        {TimeSpan::FromComponents(2, 0, 0, 5), hms, "00:00:05"},
        {TimeSpan::FromComponents(0, 25, 0, 0), hm, "1:00"},
        // No sign, and fractions of a second dropped.
        {TimeSpan::FromSeconds(-9), ms, "0:09"},
        {TimeSpan::FromSeconds(-9.9), ms, "0:09"},
        {TimeSpan::FromSeconds(9.99), ms, "0:09"},
        {-TimeSpan::FromComponents(0, 1, 5, 9), hms, "01:05:09"},
        {-TimeSpan::FromComponents(1, 2, 3, 0), hm, "2:03"},
        {TimeSpan::FromSeconds(-0.4), ms, "0:00"},
        {TimeSpan{}, hms, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockManager::FormatSpan(c.Span, c.Pattern), c.Expected) << c.Expected;
}

// The choice rests on the hours component being above zero, not on the total length. A day, 7
// minutes and 4 seconds therefore reads 7:04, with the day lost.
TEST(ClockManager, TimeLeftSwitchesToHoursFromOneHour) {
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromComponents(0, 0, 59, 59)), "59:59");
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromComponents(0, 1, 0, 0)), "1:00");
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromComponents(0, 1, 5, 9)), "1:05");
    // A day and two hours has an hours component of 2.
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromComponents(1, 2, 3, 0)), "2:03");
    // Exactly a day has an hours component of 0.
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromComponents(1, 0, 7, 4)), "7:04");
    // Time past the end: the hours component is negative, so minutes and seconds.
    EXPECT_EQ(ClockManager::FormatTimeLeft(-TimeSpan::FromComponents(0, 1, 5, 9)), "5:09");
    EXPECT_EQ(ClockManager::FormatTimeLeft(TimeSpan::FromSeconds(-9)), "0:09");
}

// An unknown pattern still gives usable text, the padded form with hours, minutes and seconds, and
// leaves an error in the log.
TEST(ClockManager, UnknownPatternLogsAndFallsBackToFullForm) {
    engine::LogCapture log;
    EXPECT_EQ(ClockManager::FormatSpan(TimeSpan::FromComponents(0, 3, 4, 5), "yyyy"), "03:04:05");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown time pattern"));
}

TEST(DateTimeValues, ComponentsCarryTheSignAndIsoTextIsCivil) {
    TimeSpan span = -TimeSpan::FromComponents(1, 2, 3, 4);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    // 2 hours, 3 minutes and 4 seconds are 7384 seconds, added to the 86400 of the day before the
    // sign is applied.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), -(86400.0 + 7384.0));
    // A default value carries no Z because its kind is not universal time; those built from Unix
    // seconds do. The next cases cover a leap day in a century year and a time before 1970.
    EXPECT_EQ(DateTime{}.ToIsoString(), "1970-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::FromUnixSeconds(951782400.25).ToIsoString(), "2000-02-29T00:00:00.2500000Z");
    EXPECT_EQ(DateTime::FromUnixSeconds(-1).ToIsoString(), "1969-12-31T23:59:59.0000000Z");
    // 1e300 fits no 64-bit integer, and casting it unchecked would be undefined, so the ticks stop
    // at 9.0e18, just under the type's limit.
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks, static_cast<int64_t>(9.0e18)) << "absurd spans saturate";
}

} // namespace
} // namespace wildmend
