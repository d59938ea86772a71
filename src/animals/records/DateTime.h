#pragma once
// A point in time in 100-nanosecond ticks since 1970-01-01T00:00:00, with a
// kind. The zero date (a default DateTime) is that epoch, kind unspecified.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "animals/records/TimeSpan.h"

namespace wildmend {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    double ToUnixSeconds() const { return static_cast<double>(Ticks) / TimeSpan::TICKS_PER_SECOND; }

    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    // "2027-01-01T00:00:10.5000000Z" for universal times; no zone letter otherwise.
    std::string ToIsoString() const;
    // Reads exactly that form back (years 0000 to 9999); nothing for any other text.
    static std::optional<DateTime> FromIsoString(std::string_view text);

    friend DateTime operator+(DateTime a, TimeSpan b) { return DateTime{a.Ticks + b.Ticks, a.Kind}; }
    friend DateTime operator-(DateTime a, TimeSpan b) { return DateTime{a.Ticks - b.Ticks, a.Kind}; }
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a.Ticks - b.Ticks}; }
    // Compared by ticks only, whatever the kind.
    friend bool operator==(DateTime a, DateTime b) { return a.Ticks == b.Ticks; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.Ticks <=> b.Ticks; }
};

} // namespace wildmend
