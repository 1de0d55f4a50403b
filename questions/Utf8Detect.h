#pragma once
// Telling UTF-8 text from the Shift-JIS the program keeps.
//
// Text counts as UTF-8 when it begins with the UTF-8 byte-order mark, or when all of it is
// valid UTF-8 and at least one character takes more than one byte. Shift-JIS with Japanese
// in it almost never passes: its lead bytes 0x81..0x9F are UTF-8 continuation bytes, which
// cannot start a character, and a half-width katakana byte (0xA1..0xDF) is one too, or a
// lead byte that needs continuation bytes after it. Pure ASCII reads the same either way and
// is left as it is. What can pass is a very short text of half-width katakana pairs ("ﾄｳ" is
// C4 B3, UTF-8 for "ĳ"); that is why a question file is only converted when the user says so.
#include <cstdint>
#include <string_view>

namespace questions {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class Utf8Verdict {
    NotUtf8,      // pure ASCII, or bytes that are not UTF-8: kept as they are
    Utf8,         // valid UTF-8 with a multi-byte character in it, no mark
    Utf8WithBom,  // the mark, then valid UTF-8
    BrokenUtf8,   // the mark, then bytes that are not UTF-8
};

inline bool IsUtf8(Utf8Verdict v) { return v != Utf8Verdict::NotUtf8; }

// Checks text handed over piece by piece, as a file is read; a character may be cut between
// two pieces. Once the text is known not to be UTF-8, later pieces are not looked at.
class Utf8Scanner {
public:
    void Feed(std::string_view piece);
    // The text has ended (a character cut off at the end is invalid): the verdict.
    Utf8Verdict Finish();
    // Whether a byte that does not fit has been found, and where: the offset of the first
    // byte of the character it breaks, from the start of the text.
    bool Invalid() const { return invalid_; }
    uint64_t InvalidAt() const { return invalidAt_; }

private:
    void fail(uint64_t at) {
        invalid_ = true;
        invalidAt_ = at;
    }

    uint64_t offset_ = 0;                  // bytes fed so far
    uint64_t seqStart_ = 0;                // where the character being completed began
    unsigned need_ = 0;                    // continuation bytes it still needs
    unsigned char lo_ = 0x80, hi_ = 0xBF;  // the range allowed for the next of them
    unsigned char head_[3] = {};           // the first three bytes, for the mark
    bool multibyte_ = false;
    bool invalid_ = false;
    uint64_t invalidAt_ = 0;
};

// The verdict on a whole text.
Utf8Verdict DetectUtf8(std::string_view text);

}  // namespace questions
