// The decimal reading rule against a plain reference: skip white space (9..13, blank), an
// optional sign, then digits; 0 when there are none; saturating at the 32-bit range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "questions/LineList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 1LL << 40) v = 1LL << 40;  // far past the range: stays saturated
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    if (questions::DecimalValue(s) != static_cast<int32_t>(v)) abort();
    if (questions::DecimalValue(questions::DecimalText(v)) != static_cast<int32_t>(v)) abort();
    return 0;
}
