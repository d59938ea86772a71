/*
 * Provides a real-time delay routine and comma grouping for whole numbers.
 */
#include "foundation/Helper.h"

namespace wildmend {

engine::Routine Helper::DelayThenComplete(float delay, std::function<void()> onComplete) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (onComplete) onComplete();
}

std::string Helper::FormatN0(int64_t value) {
    // Through the unsigned magnitude, so the lowest value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes a digit when the count of digits left, itself included, divides by
        // three: for 12345, at i = 2 three remain, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace wildmend
