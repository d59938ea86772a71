/*
 * Converts tick counts to ISO text and back. ToIsoString splits the ticks into whole days and a
 * rest within the day, and CivilFromDays turns the days into a date; FromIsoString checks the
 * layout, the digits and the ranges in that order, then rebuilds the ticks through DaysFromCivil.
 * Both date helpers count years from March, which puts the leap day at the end of a year.
 */
#include "animals/records/DateTime.h"

#include <cstdio>

namespace wildmend {

namespace {

struct CivilDate {
    int64_t Year;
    unsigned Month;
    unsigned Day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
CivilDate CivilFromDays(int64_t z) {
    // Moves day 0 to 0000-03-01. Day 0 of the Unix epoch becomes 719468, which gives era 4, yoe
    // 369, doy 306 and mp 10, and so 1970-01-01.
    z += 719468;
    // Rounds down for negative z as well: -1 gives era -1, where plain division would give 0 and
    // make doe a huge unsigned number. An era is 400 years, or 146097 days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For doe 1460, a February 29, this is 1459 /
    // 365 = 3, while 1460 / 365 would already give year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    return CivilDate{m <= 2 ? y + 1 : y, m, d};
}

// A proleptic Gregorian date to days since 1970-01-01 (the inverse of CivilFromDays).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The digits of text[at, at + count) as a number; nothing when one is not a digit.
std::optional<int64_t> Digits(std::string_view text, size_t at, size_t count) {
    // The range is not checked here; the caller must have made sure that text reaches at + count.
    int64_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return DateTime{TimeSpan::FromSeconds(seconds).Ticks, kind};
}

std::string DateTime::ToIsoString() const {
    int64_t days = Ticks / TimeSpan::TICKS_PER_DAY;
    int64_t rest = Ticks % TimeSpan::TICKS_PER_DAY;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. One tick
    // before the epoch becomes day -1 with a rest of a day less one tick, printed as
    // 1969-12-31T23:59:59.9999999.
    if (rest < 0) {
        rest += TimeSpan::TICKS_PER_DAY;
        --days;
    }
    CivilDate date = CivilFromDays(days);
    auto hours = rest / TimeSpan::TICKS_PER_HOUR;
    auto minutes = rest / TimeSpan::TICKS_PER_MINUTE % 60;
    auto seconds = rest / TimeSpan::TICKS_PER_SECOND % 60;
    auto fraction = rest % TimeSpan::TICKS_PER_SECOND;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%s",
                  static_cast<long long>(date.Year), date.Month, date.Day, static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds),
                  static_cast<long long>(fraction), Kind == DateTimeKind::Utc ? "Z" : "");
    return text;
}

std::optional<DateTime> DateTime::FromIsoString(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS.FFFFFFF", then "Z" for universal times.
    constexpr size_t LENGTH = 27;
    // The length is tested first because the fixed positions below are read without further bounds
    // checks.
    if (text.size() != LENGTH && !(text.size() == LENGTH + 1 && text.back() == 'Z')) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    auto fraction = Digits(text, 20, 7);
    if (!year || !month || !day || !hour || !minute || !second || !fraction) return std::nullopt;
    // The upper limit of the day depends on month and year, so it is left to the round trip below.
    // A leap second, 60, is refused.
    if (*month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    int64_t days = DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // A day past the end of its month (February 30) would land in the next one.
    if (CivilFromDays(days).Day != static_cast<unsigned>(*day)) return std::nullopt;
    int64_t ticks = days * TimeSpan::TICKS_PER_DAY + *hour * TimeSpan::TICKS_PER_HOUR +
                    *minute * TimeSpan::TICKS_PER_MINUTE + *second * TimeSpan::TICKS_PER_SECOND + *fraction;
    // Local times are written without a letter, so they come back as Unspecified.
    return DateTime{ticks, text.size() > LENGTH ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

} // namespace wildmend
