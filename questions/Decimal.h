#pragma once
// Decimal numbers as the question file's header lines hold them.
#include <cstdint>
#include <string>

namespace questions {

// The decimal reading rule of header values: leading white space (9..13, blank) skipped,
// optional sign, digits up to the first non-digit; 0 when there are none.
// Saturates at the 32-bit range instead of overflowing.
int32_t DecimalValue(const std::string& s);

// Plain decimal text of a number ("-5", "0", "12").
std::string DecimalText(int64_t v);

}  // namespace questions
