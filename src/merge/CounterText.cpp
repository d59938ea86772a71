#include "merge/CounterText.h"

namespace wildmend {

std::string CounterText::UpdateText(int64_t value) {
    std::string s = std::to_string(value);
    if (value < 1000) return s;
    // Suffixes by groups of three digits past the first thousand; 25 digits
    // and more have no name of their own.
    static const char* const SUFFIXES[] = {"k", "m", "b", "t", "q", "Q", "s"};
    const int n = static_cast<int>(s.size());
    const int group = (n - 1) / 3; // 1 for 4..6 digits
    const int k = n - group * 3;
    const char* suffix = group - 1 < static_cast<int>(std::size(SUFFIXES)) ? SUFFIXES[group - 1] : "*";
    return s.substr(0, k) + "," + s.substr(k, 1) + suffix;
}

} // namespace wildmend
