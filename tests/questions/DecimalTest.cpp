/*
 * Pins down how DecimalValue reads a number from the start of a text and how DecimalText writes
 * one. Reading skips leading white space, takes at most one sign and then digits, and stops at the
 * first byte that does not fit. A text that gives no digit by then counts as 0 instead of raising
 * an error, and a number beyond int32_t gives the nearest end of its range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "questions/LineList.h"

namespace {

using questions::DecimalText;
using questions::DecimalValue;

struct DecimalCase {
    std::string text;
    int32_t value;
};

// PrintToString escapes unprintable bytes, so a failing control character or Shift-JIS byte can be
// read in the report.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class DecimalReading : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalReading, ReadsValue) {
    EXPECT_EQ(DecimalValue(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << "\"";
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The sign must touch the digits: "- 5" stops at the blank with no digit read and gives 0, while
// "15s" has 15 by the time it stops. There is no name generator, so tests are numbered by position
// and a case added in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    HeaderValues, DecimalReading,
    testing::Values(DecimalCase{"8", 8}, DecimalCase{"27", 27}, DecimalCase{"9", 9}, DecimalCase{"26", 26},
                    DecimalCase{" 12", 12}, DecimalCase{"", 0}, DecimalCase{"0", 0}, DecimalCase{"3", 3},
                    DecimalCase{"-5", -5}, DecimalCase{"4", 4}, DecimalCase{"100", 100},
                    DecimalCase{"15s", 15}, DecimalCase{"+7", 7}, DecimalCase{"007", 7},
                    DecimalCase{"12 34", 12},
                    // White space is the blank and bytes 9 to 13, and only before the number.
                    DecimalCase{"\t\n\v\f\r 42", 42},
                    DecimalCase{"\x08"
                                "42",
                                0},
                    DecimalCase{"- 5", 0}, DecimalCase{"abc", 0}, DecimalCase{"-", 0}, DecimalCase{"+", 0},
                    DecimalCase{"+-3", 0},
                    // Full-width blank and digits are not white space or digits.
                    DecimalCase{"\x81\x40"
                                "5",
                                0},
                    DecimalCase{"\x82\x50\x82\x51", 0},
                    DecimalCase{"\xFF"
                                "9",
                                0},
                    // Out of range saturates.
                    DecimalCase{"2147483647", kMax}, DecimalCase{"2147483648", kMax},
                    DecimalCase{"99999999999999999999999", kMax}, DecimalCase{"-2147483648", kMin},
                    DecimalCase{"-2147483649", kMin}, DecimalCase{"-99999999999999999999999", kMin},
                    // 2^64 + 5: wraps to 5 in a 64-bit accumulator.
                    DecimalCase{"18446744073709551621", kMax}, DecimalCase{"-18446744073709551621", kMin},
                    DecimalCase{"00000000000000000000012", 12}));

TEST(DecimalText, PlainDecimal) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(12), "12");
    EXPECT_EQ(DecimalText(-5), "-5");
    // The lowest value has no positive counterpart in int64_t, so a writer that negates first
    // would overflow on it.
    EXPECT_EQ(DecimalText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

}  // namespace
