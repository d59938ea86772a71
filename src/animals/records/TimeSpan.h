/*
 * Holds a span as one signed tick count and derives the other views from it on reading. The
 * component getters divide and then take a remainder, the Total getters divide in floating point,
 * and arithmetic and comparison work directly on the ticks.
 */
#pragma once
// A signed length of time in 100-nanosecond ticks. The components (days, hours
// 0-23, minutes 0-59, seconds 0-59) carry the sign of the span and drop
// fractions toward zero.
#include <compare>
#include <cstdint>

namespace wildmend {

struct TimeSpan {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    // The constants are 64-bit because an hour is already 36,000,000,000 ticks, too many for 32
    // bits.
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    int64_t Ticks = 0;

    // Rounded to the nearest tick.
    static TimeSpan FromSeconds(double seconds);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
    // Parts outside their usual range carry over: 25 hours read back as Days 1 and Hours 1.
    // Negative parts subtract.
    static constexpr TimeSpan FromComponents(int64_t days, int64_t hours, int64_t minutes, int64_t seconds) {
        return TimeSpan{days * TICKS_PER_DAY + hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE +
                        seconds * TICKS_PER_SECOND};
    }

    // A span of -90 seconds gives Minutes -1 and Seconds -30, so the parts still add up to the
    // whole.
    constexpr int32_t Days() const { return static_cast<int32_t>(Ticks / TICKS_PER_DAY); }
    constexpr int32_t Hours() const { return static_cast<int32_t>((Ticks / TICKS_PER_HOUR) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((Ticks / TICKS_PER_MINUTE) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((Ticks / TICKS_PER_SECOND) % 60); }

    // Unlike the components, these keep the fraction: 90 seconds is 1.5 TotalMinutes.
    constexpr double TotalDays() const { return static_cast<double>(Ticks) / TICKS_PER_DAY; }
    constexpr double TotalHours() const { return static_cast<double>(Ticks) / TICKS_PER_HOUR; }
    constexpr double TotalMinutes() const { return static_cast<double>(Ticks) / TICKS_PER_MINUTE; }
    constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / TICKS_PER_SECOND; }

    constexpr TimeSpan operator-() const { return TimeSpan{-Ticks}; }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan{a.Ticks + b.Ticks}; }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan{a.Ticks - b.Ticks}; }
    // The defaulted comparison orders by Ticks and also supplies ==.
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

} // namespace wildmend
