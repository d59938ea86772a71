#include "animals/records/TimeSpan.h"

#include <cmath>
#include <limits>

namespace wildmend {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    double ticks = std::round(seconds * TICKS_PER_SECOND);
    // Clamped so that absurd inputs (a broken clock, infinity) stay defined.
    constexpr double LIMIT = 9.0e18;
    if (std::isnan(ticks)) return TimeSpan{};
    if (ticks > LIMIT) return TimeSpan{static_cast<int64_t>(LIMIT)};
    if (ticks < -LIMIT) return TimeSpan{static_cast<int64_t>(-LIMIT)};
    return TimeSpan{static_cast<int64_t>(ticks)};
}

} // namespace wildmend
