#pragma once
// The short number format of coins, scores and prices: 999, 1,0k, 12,3k,
// 1,0m ... (leading digits, a comma, one more digit, no rounding).
#include <cstdint>
#include <string>

namespace wildmend {

class CounterText {
public:
    static std::string UpdateText(int64_t value);
};

} // namespace wildmend
