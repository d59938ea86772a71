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
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{m <= 2 ? y + 1 : y, m, d};
}

} // namespace

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return DateTime{TimeSpan::FromSeconds(seconds).Ticks, kind};
}

std::string DateTime::ToIsoString() const {
    int64_t days = Ticks / TimeSpan::TICKS_PER_DAY;
    int64_t rest = Ticks % TimeSpan::TICKS_PER_DAY;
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

} // namespace wildmend
