#pragma once
// Windows code page 932 (Shift-JIS as Windows writes it) <-> UTF-8, through glibc iconv.
// The program keeps every text as CP932 bytes; these are the only conversions.
#include <string>
#include <string_view>

namespace questions {

// CP932 bytes -> UTF-8. An invalid or truncated sequence becomes U+FFFD for one byte and
// decoding goes on with the next byte. Never throws.
std::string cp932ToUtf8(std::string_view bytes);

// UTF-8 -> CP932 bytes. A character CP932 cannot hold (or invalid UTF-8) becomes "?".
// Line breaks are passed through unchanged.
std::string utf8ToCp932(std::string_view utf8);
// The same, adding to `unmapped` one for every "?" put in (a character CP932 lacks, or a byte
// that is not UTF-8), so that the user can be told how many there were.
std::string utf8ToCp932(std::string_view utf8, size_t& unmapped);

// The program's own texts are written in the source as UTF-8; sj() turns one into its
// CP932 bytes. Results are cached, so calling it in a handler costs a map lookup.
const std::string& sj(const char* utf8);

// Byte 0x81..0x9F or 0xE0..0xFC: the first byte of a double-byte character.
inline bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace questions
