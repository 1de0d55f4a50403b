// The screen boundary on any bytes: decoding gives valid UTF-8; encoding what was decoded and
// decoding again changes nothing but the replacement characters, which come back as "?".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "questions/Cp932.h"

namespace {
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::string decoded = questions::cp932ToUtf8(in);
    if (!validUtf8(decoded)) abort();
    // One pass: a replacement character is three bytes in, "?" out.
    std::string expected;
    expected.reserve(decoded.size());
    for (size_t pos = 0; pos < decoded.size();) {
        if (pos + 2 < decoded.size() && decoded[pos] == '\xEF' && decoded[pos + 1] == '\xBF' &&
            decoded[pos + 2] == '\xBD') {
            expected += '?';
            pos += 3;
        } else {
            expected += decoded[pos++];
        }
    }
    if (questions::cp932ToUtf8(questions::utf8ToCp932(decoded)) != expected) abort();
    // Arbitrary bytes read as UTF-8 never break the encoder either.
    (void)questions::utf8ToCp932(in);
    return 0;
}
