#include "questions/Decimal.h"

#include <algorithm>

namespace questions {

int32_t DecimalValue(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulate the magnitude and stop growing it once it is past the 32-bit range.
    constexpr int64_t kCap = int64_t{1} << 31;
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v < kCap) v = v * 10 + (s[i] - '0');
    }
    if (negative) return static_cast<int32_t>(-std::min(v, kCap));
    return static_cast<int32_t>(std::min(v, kCap - 1));
}

std::string DecimalText(int64_t v) { return std::to_string(v); }

}  // namespace questions
